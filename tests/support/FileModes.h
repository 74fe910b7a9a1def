#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::test {

// The kernel's file modes held for this thread even when it runs as root (as
// CI does): the capabilities that pass over them are out of its effective
// set for as long as the object lives. SQLite then meets a read-only file or
// folder just as a clerk's copy of the program does. Nothing for a user who
// is not root, who has none of them.
class FileModesHeld {
 public:
  FileModesHeld() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    held_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~FileModesHeld() {
    if (held_) ::syscall(SYS_capset, &header_, saved_);
  }
  FileModesHeld(const FileModesHeld&) = delete;
  FileModesHeld& operator=(const FileModesHeld&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool held_ = false;
};

}  // namespace orv::test
