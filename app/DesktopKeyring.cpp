/*
 * Turns QtKeychain's asynchronous jobs into blocking calls that store, fetch and delete secrets.
 * Each operation builds a job on the stack, passes it to runJob and maps the resulting error to a
 * bool or an empty optional. The answer of the availability probe is kept in the object, so the
 * keyring is asked about it once.
 */
#include "app/DesktopKeyring.h"

#include <cstdlib>

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include "foundation/Log.h"

namespace ld {

namespace {

constexpr char kService[] = "Corvane";

// Runs a job to its end; its error.
QKeychain::Error runJob(QKeychain::Job& job) {
  // This nested loop goes on dispatching events while it waits, so other slots and timers can run
  // before the caller gets its result.
  QEventLoop loop;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
  // The job sits on the caller's stack and is still read after it finishes, so it must not delete
  // itself.
  job.setAutoDelete(false);
  job.start();
  loop.exec();
  return job.error();
}

}  // namespace

bool DesktopKeyring::available() {
  if (available_) return *available_;
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) {
    available_ = false;
  } else {
    QKeychain::ReadPasswordJob probe(kService);
    probe.setKey("availability probe");
    const QKeychain::Error e = runJob(probe);
    // A missing entry still proves that a keyring answered.
    available_ = e == QKeychain::NoError || e == QKeychain::EntryNotFound;
  }
  logger("foundation").info(*available_ ? "secrets are kept in the desktop keyring"
                                        : "no desktop keyring: secrets are kept in the credential file");
  return *available_;
}

std::optional<std::string> DesktopKeyring::read(const std::string& key) {
  QKeychain::ReadPasswordJob job(kService);
  job.setKey(QString::fromStdString(key));
  if (runJob(job) != QKeychain::NoError) return std::nullopt;
  return job.textData().toStdString();
}

bool DesktopKeyring::write(const std::string& key, const std::string& secret) {
  QKeychain::WritePasswordJob job(kService);
  job.setKey(QString::fromStdString(key));
  job.setTextData(QString::fromStdString(secret));
  return runJob(job) == QKeychain::NoError;
}

bool DesktopKeyring::remove(const std::string& key) {
  QKeychain::DeletePasswordJob job(kService);
  job.setKey(QString::fromStdString(key));
  const QKeychain::Error e = runJob(job);
  // A key that was not there counts as removed, so a repeated removal succeeds.
  return e == QKeychain::NoError || e == QKeychain::EntryNotFound;
}

}  // namespace ld
