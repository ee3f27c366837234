#pragma once
// The engine-run test return with the year's rate tables behind LookUp, which schedule 8's
// rates come from.
#include "engine/functions/DocumentRoles.h"
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"
#include "forms/testing/EngineReturn.h"

namespace ld::ccatests {

struct CcaReturn : testing::EngineReturn, ReferenceLookUps {
  double lookUpInTable(double key, double table) override {
    static const PackageDataLoaderImplEOLT2T22013 package;
    return package.tableLookUp(key, table);
  }
  std::string caisText(const std::string&) override { return ""; }
};

}  // namespace ld::ccatests
