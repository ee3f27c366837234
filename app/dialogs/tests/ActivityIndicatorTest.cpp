/*
 * Checks how the activity sheet takes calls from its own thread and from a worker. Calls on the
 * main thread act at once; calls from a worker wait in the event queue until the main thread runs
 * processEvents. Each worker is joined before anything is compared, so the state seen between join
 * and processEvents is certain.
 */
#include <thread>

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include "DialogsFixture.h"
#include "app/dialogs/ActivityIndicatorController.h"

namespace ld::testing {
namespace {

class ActivityIndicatorTest : public DialogsFixture {};

TEST_F(ActivityIndicatorTest, WorkerUpdatesArriveOnMainInOrder) {
  ActivityIndicatorController sheet;
  sheet.updateTopLabel("Connecting");
  EXPECT_EQ(sheet.topLabel()->text(), "Connecting");  // the main thread acts at once

  std::thread worker([&] {
    for (int i = 1; i <= 50; ++i) sheet.updateTopLabel("Sending part " + std::to_string(i));
    sheet.updateBottomLabel("Waiting for the reply");
    sheet.showIndicatorDialog();
  });
  worker.join();
  // Nothing is applied until the main thread runs its events.
  EXPECT_EQ(sheet.topLabel()->text(), "Connecting");
  // The labels and the animation are checked apart, since each comes from a different queued call.
  EXPECT_EQ(sheet.bottomLabel()->text(), "");
  EXPECT_FALSE(sheet.isAnimating());

  QCoreApplication::processEvents();
  EXPECT_EQ(sheet.topLabel()->text(), "Sending part 50");
  EXPECT_EQ(sheet.bottomLabel()->text(), "Waiting for the reply");
  EXPECT_TRUE(sheet.isAnimating());
  EXPECT_TRUE(sheet.isVisible());
}

// A false stop flag leaves the sheet running and a true one hides it; closing it again afterwards
// must do no harm.
TEST_F(ActivityIndicatorTest, StopFlagAndClosing) {
  ActivityIndicatorController sheet;
  sheet.showIndicatorDialog();
  sheet.setStopFlag(false);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_TRUE(sheet.isAnimating());
  sheet.setStopFlag(true);
  EXPECT_FALSE(sheet.isVisible());
  sheet.closeIndicatorDialog();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_FALSE(sheet.isAnimating());
}

// The second sheet proves that the queue was really delivered, so the deleted sheet's call was
// dropped and not merely still waiting.
TEST_F(ActivityIndicatorTest, QueuedCallsToAClosedSheetAreDropped) {
  auto* sheet = new ActivityIndicatorController;
  ActivityIndicatorController open;
  std::thread worker([sheet, &open] {
    sheet->updateTopLabel("late");
    open.updateTopLabel("late");
  });
  worker.join();
  EXPECT_NE(open.topLabel()->text(), "late");  // queued, not yet delivered
  delete sheet;
  QCoreApplication::processEvents();  // must not touch the deleted sheet
  EXPECT_EQ(open.topLabel()->text(), "late");  // the call to the open sheet still arrives
}

}  // namespace
}  // namespace ld::testing
