#include <gtest/gtest.h>

#include "foundation/NotificationCenter.h"

namespace ld {
namespace {

TEST(NotificationCenter, FiltersByNameAndSender) {
  NotificationCenter c;
  int a = 0, b = 0;
  int senderA = 0, senderB = 0;
  std::vector<std::string> seen;
  auto t1 = c.addObserverForName_object_usingBlock("Evt", nullptr, [&](const Notification& n) {
    seen.push_back(n.name + (n.object == &senderA ? ":A" : ":B"));
  });
  c.addObserverForName_object_usingBlock("Evt", &senderA, [&](const Notification&) { ++a; });
  c.addObserverForName_object_usingBlock("", &senderB, [&](const Notification&) { ++b; });

  c.postNotificationName_object("Evt", &senderA);
  c.postNotificationName_object("Evt", &senderB);
  c.postNotificationName_object("Other", &senderB);
  EXPECT_EQ(seen, (std::vector<std::string>{"Evt:A", "Evt:B"}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  c.removeObserver(t1);
  c.removeObserversForObject(&senderB);
  c.postNotificationName_object("Evt", &senderB);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c.observerCount(), 1u);
}

TEST(NotificationCenter, DeliversInfoToleratesRemoval) {
  NotificationCenter c;
  NotificationCenter::ObserverToken second = 0;
  int firstCalls = 0, secondCalls = 0;
  std::string info;
  c.addObserverForName_object_usingBlock("Evt", nullptr, [&](const Notification& n) {
    ++firstCalls;
    info = *n.userInfo.at("k").asString();
    c.removeObserver(second);  // removed before its turn: not called
    c.addObserverForName_object_usingBlock("Evt", nullptr, [](const Notification&) {});
  });
  second = c.addObserverForName_object_usingBlock("Evt", nullptr, [&](const Notification&) { ++secondCalls; });
  c.postNotificationName_object_userInfo("Evt", nullptr, PlistDict{{"k", PlistValue("v")}});
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(info, "v");
  EXPECT_EQ(c.observerCount(), 2u);
}

TEST(NotificationCenter, ScopedObserverRemovesItself) {
  NotificationCenter c;
  int calls = 0;
  {
    ScopedObserver o(c, "Evt", nullptr, [&](const Notification&) { ++calls; });
    c.postNotificationName_object("Evt", nullptr);
    ScopedObserver moved = std::move(o);
    c.postNotificationName_object("Evt", nullptr);
  }
  c.postNotificationName_object("Evt", nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.observerCount(), 0u);
}

}  // namespace
}  // namespace ld
