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

}  // namespace assets
