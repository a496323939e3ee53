#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pelvar::Platform {

// A file that is written under a hidden temporary name in its folder and gets its real name
// only once it is complete, and never in place of anything: a write that fails leaves nothing
// behind, and no existing file, folder or link is ever replaced. A file that is not published
// is removed when this object goes.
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

  // The temporary file's path until the file is published.
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

 private:
  void Close();

  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  bool published_ = false;
};

// Gives the file from the name to, in the same file system, unless something already has that
// name: false then, and nothing changes. A rename that cannot replace (renameat2) where the file
// system has it, else MoveByLink. Throws std::filesystem::filesystem_error on other failures.
bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The same by a hard link under the new name, then removing the old one.
bool MoveByLink(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pelvar::Platform
