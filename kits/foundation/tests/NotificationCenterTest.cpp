/*
 * Checks who hears a posted notification: observers are matched by name and by sender, and may be
 * removed by token, by sender or by the end of a ScopedObserver. Removal and registration are also
 * tried from inside a running delivery.
 */
#include <gtest/gtest.h>

#include "foundation/NotificationCenter.h"

namespace ld {
namespace {

TEST(NotificationCenter, FiltersByNameAndSender) {
  NotificationCenter c;
  int a = 0, b = 0;
  int senderA = 0, senderB = 0;
  std::vector<std::string> seen;
  auto t1 = c.observe("Evt", nullptr, [&](const Notification& n) {
    seen.push_back(n.name + (n.object == &senderA ? ":A" : ":B"));
  });
  c.observe("Evt", &senderA, [&](const Notification&) { ++a; });
  // An empty name matches every name, so this one hears both "Evt" and "Other" from senderB: b
  // ends at 2.
  c.observe("", &senderB, [&](const Notification&) { ++b; });

  c.post("Evt", &senderA);
  c.post("Evt", &senderB);
  c.post("Other", &senderB);
  EXPECT_EQ(seen, (std::vector<std::string>{"Evt:A", "Evt:B"}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  c.removeObserver(t1);
  c.removeObserversForObject(&senderB);
  c.post("Evt", &senderB);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c.observerCount(), 1u);
}

TEST(NotificationCenter, DeliversInfoToleratesRemoval) {
  NotificationCenter c;
  NotificationCenter::ObserverToken second = 0;
  int firstCalls = 0, secondCalls = 0;
  std::string info;
  c.observe("Evt", nullptr, [&](const Notification& n) {
    ++firstCalls;
    info = *n.userInfo.at("k").asString();
    c.removeObserver(second);  // removed before its turn: not called
    c.observe("Evt", nullptr, [](const Notification&) {});
  });
  second = c.observe("Evt", nullptr, [&](const Notification&) { ++secondCalls; });
  c.post("Evt", nullptr, PlistDict{{"k", PlistValue("v")}});
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(info, "v");
  // The first observer and the one it added while being called; the second is gone.
  EXPECT_EQ(c.observerCount(), 2u);
}

TEST(NotificationCenter, ScopedObserverRemovesItself) {
  NotificationCenter c;
  int calls = 0;
  {
    ScopedObserver o(c, "Evt", nullptr, [&](const Notification&) { ++calls; });
    c.post("Evt", nullptr);
    // The move hands over the registration: one call before it and one after make 2, and the post
    // after the scope goes unheard.
    ScopedObserver moved = std::move(o);
    c.post("Evt", nullptr);
  }
  c.post("Evt", nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(c.observerCount(), 0u);
}

}  // namespace
}  // namespace ld
