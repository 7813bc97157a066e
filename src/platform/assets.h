#pragma once
// Where the game's data files lie: templates, texts and deployment settings under assets/.
// The build knows its source folder; an installed game (or a phone build) sets the folder at start-up,
// and CARTLINE_ASSETS in the environment overrides both.
#include <filesystem>
#include <optional>
#include <string>

namespace assets {

void SetFolder(std::filesystem::path folder);
std::filesystem::path Folder();
// The text of a file under the assets folder, or nothing when it cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& relative);

// The two folders the game reads: `data` (templates, texts, deployment settings) and `generated`
// (the pictures, sounds and skin.json made at build time). Installed, both are one folder,
// <prefix>/share/games/cartline beside the program's <prefix>/games.
struct Folders {
  std::filesystem::path data;
  std::filesystem::path generated;
};

// Where the installed data folder lies from the installed program's own folder ("../share/games/cartline").
std::filesystem::path InstalledDataFromProgram();

// The folders of a program at `exe`: the installed data folder beside it whenever it exists;
// else the build's own folders, but only for a program that lies in `buildDir`; else the installed
// place anyway, so that the check below names where the files were looked for.
Folders Locate(const std::filesystem::path& exe, const std::filesystem::path& buildDir, const Folders& build);
// One line saying what the game cannot start without and is not there, or nothing when all is.
// The data folder must hold the game screen's templates and the deployment settings; the generated
// folder its manifest skin.json and every picture and sound the manifest lists.
std::optional<std::string> FindMissing(const Folders& folders);
// A helper program of the game (such as the chart drawer) for a program at `exe`: beside it (the build),
// else in the installed helper folder. Empty when neither holds it.
std::filesystem::path FindHelper(const std::filesystem::path& exe, const std::string& name);
// This program's own file, or an empty path where the system does not say.
std::filesystem::path ExecutablePath();

}  // namespace assets
