// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/process_priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QStringList>
#include <vector>

namespace veltrane::frame {
namespace {

struct LinuxPriority {
  int policy;
  int nice;  // applied only in the ordinary class
};

LinuxPriority ToLinux(PriorityClass priority) {
  switch (priority) {
    case PriorityClass::High:
      return {SCHED_OTHER, -10};
    case PriorityClass::AboveNormal:
      return {SCHED_OTHER, -5};
    case PriorityClass::Normal:
      return {SCHED_OTHER, 0};
    case PriorityClass::BelowNormal:
      return {SCHED_OTHER, 5};
    case PriorityClass::Idle:
      return {SCHED_IDLE, 0};
  }
  return {SCHED_OTHER, 0};
}

std::vector<pid_t> ThreadsOfProcess() {
  std::vector<pid_t> threads;
  const QStringList entries = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool ok = false;
    const int tid = entry.toInt(&ok);
    if (ok) threads.push_back(static_cast<pid_t>(tid));
  }
  // Without /proc at least the calling thread is changed.
  if (threads.empty()) threads.push_back(static_cast<pid_t>(syscall(SYS_gettid)));
  return threads;
}

// Linux keeps the nice value and the class per thread. The nice value goes
// first: when it is refused (a negative value for an ordinary user) the
// class is not touched, so a refused change has no effect at all.
bool ApplyToThread(pid_t tid, const LinuxPriority& target) {
  if (target.policy == SCHED_OTHER) {
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), target.nice) != 0) return false;
  }
  sched_param param{};
  param.sched_priority = 0;
  if (sched_getscheduler(tid) == target.policy) return true;
  return sched_setscheduler(tid, target.policy, &param) == 0;
}

PriorityApplier& InstalledApplier() {
  static PriorityApplier applier;
  return applier;
}

}  // namespace

bool SetProcessPriority(PriorityClass priority) {
  const LinuxPriority target = ToLinux(priority);
  bool all = true;
  for (pid_t tid : ThreadsOfProcess()) all = ApplyToThread(tid, target) && all;
  return all;
}

bool ApplyPriority(PriorityClass priority) {
  const PriorityApplier& applier = InstalledApplier();
  return applier ? applier(priority) : SetProcessPriority(priority);
}

void SetPriorityApplier(PriorityApplier applier) { InstalledApplier() = std::move(applier); }

}  // namespace veltrane::frame
