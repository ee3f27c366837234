// The service registry makes the package data service by class name.
#include <gtest/gtest.h>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ServiceContainer.h"
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"

namespace ld {
namespace {

TEST(Registration, TheRegistryMakesTheServiceByClassName) {
  // The container is process-wide, so both tests reset it before they start and again when they
  // finish.
  ServiceContainer::resetForTests();
  registerPackageData();
  auto cls = ClassRegistry::shared().find("PackageDataLoaderImplEOLT2T22013");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->respondsTo("new"));

  auto service = ServiceContainer::container().service<PackageDataLoader>("PackageDataLoader");
  ASSERT_TRUE(service);
  EXPECT_TRUE(std::dynamic_pointer_cast<PackageDataLoaderImplEOLT2T22013>(service));
  EXPECT_EQ(service, ServiceContainer::container().packageDataLoader());
  std::vector<std::string> seq;
  service->initializeDisplaySequence(seq);
  EXPECT_EQ(seq.size(), 11u);
  // Goes through the base pointer, because a caller may know the service only as a
  // ConstantCollectionLoader.
  ConstantCollectionLoader* constants = service.get();
  ConstantMap map;
  constants->loadConstantCollection(map);
  EXPECT_EQ(map.size(), 87u);
  ServiceContainer::resetForTests();
}

TEST(Registration, NoServiceWithoutTheClass) {
  ServiceContainer::resetForTests();
  registerPackageData();
  // Emptied after registration, so the container has no class to make the service from and must
  // answer null.
  ClassRegistry::shared().clear();
  EXPECT_FALSE(ServiceContainer::container().packageDataLoader());
  ServiceContainer::resetForTests();
  // Puts the class back, because the registry is shared by the whole test process.
  registerPackageData();
}

}  // namespace
}  // namespace ld
