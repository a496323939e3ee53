/*
 * Registers a file type, its icon and its open command under the current user's Software\Classes,
 * then tells the shell about it. AssociateToFiles fetches the active Windows shell and hands its
 * registry to WriteEntries, which writes the entries in one pass. RefreshShell runs only after
 * that pass has succeeded; an exception on the way is reported and ends the step there.
 */
#include "app/MyAssociation.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "app/MyConsole.h"
#include "app/STRINGHE.h"
#include "app/StringExt.h"
#include "app/platform/CultureText.h"
#include "app/platform/WindowsShell.h"

namespace pelvar::MyAssociation {
namespace {

using Platform::RegistryKey;
using Platform::RegistryValue;
using Platform::RegistryValueKind;

constexpr std::int32_t kAssociationChanged = 0x8000000;  // SHCNE_ASSOCCHANGED
constexpr std::uint32_t kItemIdList = 0;                 // SHCNF_IDLIST

RegistryValue Text(std::string data) { return {RegistryValueKind::String, std::move(data)}; }

// The entries in the order of the association's table. Keys close when their owners go out of
// scope, also when a step throws.
void WriteEntries(Platform::CurrentUserRegistry& registry, std::string_view appName,
                  std::string_view exePath, std::string_view progId, std::string_view ext) {
  const std::string quotedExe = StringExt::Quoted(exePath);
  // The number after the comma is the icon's index in the executable, 0 being the first.
  const std::string icon = quotedExe + ",0";
  // The shell puts the opened file's path in place of %1; the quotes around it keep a path with
  // spaces as one argument.
  const std::string command = quotedExe + " \"%1\"";
  const std::string classes = "Software\\Classes\\";
  const std::string application = classes + "Applications\\" + std::string(appName);
  {
    std::unique_ptr<RegistryKey> type = registry.CreateSubKey(classes + std::string(progId));
    type->SetValue("", Text(Platform::UpperCurrentCulture(ext) + " File (opened by " +
                            std::string(appName) + ")"));
    type->CreateSubKey("DefaultIcon")->SetValue("", Text(icon));
    type->CreateSubKey("shell\\open\\command")->SetValue("", Text(command));
  }
  registry.CreateSubKey(application + "\\shell\\open\\command")->SetValue("", Text(command));
  registry.CreateSubKey(application + "\\DefaultIcon")->SetValue("", Text(icon));

  // ext comes without its dot, which is added here: "MD" leads to the key Software\Classes\.md.
  std::unique_ptr<RegistryKey> extension =
      registry.CreateSubKey(classes + "." + Platform::LowerCurrentCulture(ext));
  {
    std::unique_ptr<RegistryKey> progIds = extension->CreateSubKey("OpenWithProgids");
    try {
      // Only the value's name matters in this list, so it carries no data. A failure of the second
      // attempt below is not caught here and reaches AssociateToFiles.
      progIds->SetValue(progId, {RegistryValueKind::None, ""});
    } catch (const std::exception&) {
      // Some registries take no untyped value; an empty text lists the type just as well.
      progIds->SetValue(progId, Text(""));
    }
  }
  extension->CreateSubKey("OpenWithList")->SetValue(appName, Text(""));
  // The extension's default value names its file type. It is filled in when absent, not a string
  // or blank; any other text stays, and the program is then only offered through the two lists
  // above.
  const std::optional<RegistryValue> current = extension->GetValue("");
  if (!current || current->kind != RegistryValueKind::String ||
      StringExt::Trim(current->data).empty()) {
    extension->SetValue("", Text(std::string(progId)));
  }
}

}  // namespace

void AssociateToFiles(std::string_view appName, std::string_view exePath, std::string_view progId,
                      std::string_view ext) {
  Platform::WindowsShell* shell = Platform::ActiveWindowsShell();
  if (shell == nullptr) {
    MyConsole::WriteError(STRINGHE::AssociationWindowsOnly);
    return;
  }
  try {
    WriteEntries(shell->registry, appName, exePath, progId, ext);
  } catch (const std::exception& error) {
    MyConsole::WriteError(STRINGHE::AssociationError + error.what());
    return;
  }
  RefreshShell();
  MyConsole::WriteLine(STRINGHE::AssociationDone);
}

void RefreshShell() {
  try {
    // This event takes no items: it goes with the ID-list flag and two null pointers.
    SHChangeNotify(kAssociationChanged, kItemIdList, nullptr, nullptr);
  } catch (const std::exception&) {
    // The association is written; a shell that missed the news sees it at its next start.
  }
}

void SHChangeNotify(std::int32_t eventId, std::uint32_t flags, const void* item1,
                    const void* item2) {
  if (Platform::WindowsShell* shell = Platform::ActiveWindowsShell()) {
    shell->notification.ChangeNotify(eventId, flags, item1, item2);
  }
}

}  // namespace pelvar::MyAssociation
