/*
 * Runs the registrations of the tax year in one fixed sequence, once per process, with the
 * roll-forward loader included when the build has it.
 */
#include "forms/year/TaxYear.h"

#include "engine/documents/DocumentServices.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/steps/StepsSupport.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "forms/formbank/Formbank.h"
#include "forms/loaders/FormbankLoaders.h"
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"
#ifdef LD_HAVE_ROLLFORWARD
#include "forms/rollforward/RollForwardLoader.h"
#endif
#include "forms/styles/FormbankStyles.h"
#include "helperkit/HeapPages.h"

namespace ld {

void registerTaxYear() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from inside one of the registrations returns at
  // once instead of starting over.
  done = true;
  useLargeHeapPages();
  registerStandardScriptFunctions(ScriptFunctionTable::shared());
  registerFormbank();
  registerFormbankStyles();
  registerFormbankLoaders();
  registerPackageData();
#ifdef LD_HAVE_ROLLFORWARD
  registerRollForwardLoader();
#endif
  registerDocumentServices();
  registerStepsSupport();
}

}  // namespace ld
