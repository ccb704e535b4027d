// Where the game keeps its files for this user: the data folder of the XDG base-directory rules
// ($XDG_DATA_HOME, else ~/.local/share) with the game's own folder under it.
#pragma once

#include <optional>
#include <string>

namespace lk {

// What the data folder is found from.
struct UserFolders {
    std::optional<std::string> xdgDataHome;   // $XDG_DATA_HOME, if set
    std::optional<std::string> home;          // $HOME, if set
    std::optional<std::string> passwordHome;  // the home the password database gives this user

    // This process's environment and user.
    static UserFolders current();
};

// The game's folder `<data>/Latchkey/Latchkey/`, with a trailing slash, made if missing (0700).
// An empty, relative or root XDG_DATA_HOME counts as unset, and so does an empty or relative HOME
// (the password database then names the home). Empty, with the reason in `why`, when there is
// no usable folder: never the current folder or the root.
std::string gameDataFolder(const UserFolders& from, std::string& why);

// Makes the missing folders of `folder`; the ones made are the user's alone (0700), whatever
// the umask. False, with the reason in `why`, if a folder cannot be made or a file is in the way.
bool makePrivateFolders(const std::string& folder, std::string& why);

}  // namespace lk
