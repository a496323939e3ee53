#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelvar::Platform {

// A file that is written in its folder without a name (where the file system allows it, else
// under a hidden temporary name) and gets its real name only once it is complete: a write that
// fails, or a run that is killed, leaves nothing behind. Publish never puts it in place of
// anything; Replace puts it in place of an old file in one step, so that a reader sees the old
// file or the new one, never a part. A temporary name is removed when this object goes, and also
// when the run is ended by SIGINT, SIGQUIT, SIGTERM or SIGHUP (see PendingFiles).
class NewFile {
 public:
  // Creates the temporary file in folder with the permissions of any new file (0666 less the
  // umask). Throws std::filesystem::filesystem_error.
  explicit NewFile(std::filesystem::path folder);
  ~NewFile();

  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Appends bytes. Throws std::filesystem::filesystem_error (a full disk, for one).
  void Write(std::string_view bytes);

  // Completes the file and names it name inside its folder. False when that name is taken; the
  // file then stays pending and may be published under another name. Throws
  // std::filesystem::filesystem_error on any other failure.
  bool Publish(const std::string& name);

  // Completes the file and names it name inside its folder, in place of the file of that name if
  // there is one, whose permissions it then takes. Throws std::filesystem::filesystem_error (a
  // folder of that name, for one).
  void Replace(const std::string& name);

  // The temporary name's path while the file has one: empty for a file without a name, and once
  // the file is published.
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

 private:
  // Opens a file without a name in the folder; false where the file system has none.
  bool OpenUnnamed();
  void OpenNamed();
  // Gives the file without a name a temporary one.
  void NameTemporarily();
  // Links the file without a name as to; false when that name is taken.
  bool LinkUnnamed(const std::filesystem::path& to) const;
  void Close();
  // Marks the file as named: nothing removes it any more.
  void Named();

  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  bool published_ = false;
  int pendingSlot_ = -1;
};

// Whether name has the form of NewFile's temporary names (".pelvar-", twelve lower-case letters
// or digits, ".tmp"): a file that is no one's document, being written or left behind.
bool IsTemporaryName(std::string_view name);

// Gives the file from the name to, in the same file system, unless something already has that
// name: false then, and nothing changes. A rename that cannot replace (renameat2) where the file
// system has it, else MoveByLink. Throws std::filesystem::filesystem_error on other failures.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The same by a hard link under the new name, then removing the old one.
bool MoveByLink(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pelvar::Platform
