/*
 * Walks every definition a level's class reaches through the children it places, using an explicit
 * stack, and returns the first fault as text. A layout that throws while being read ends the walk
 * with its own message.
 */
#include "shell/level_data.h"

#include <exception>
#include <set>
#include <vector>

#include "runtime/clip_def.h"
#include "runtime/stage.h"

namespace lk {

std::string levelDataFault(const Stage& stage, const std::string& className) {
    const ClipLibrary* library = stage.library();
    if (!library) return "";
    try {
        // Reads the level's layout file the first time; a fault in it throws, naming the file.
        std::shared_ptr<const ClipDef> def = library->find(className);
        if (!def) return "";  // a level of behaviour alone
        // Keyed by address, so a definition reached twice is walked once and classes that place
        // each other cannot loop forever.
        std::set<const ClipDef*> seen;
        std::vector<std::pair<std::string, const ClipDef*>> todo{{className, def.get()}};
        while (!todo.empty()) {
            auto [owner, d] = todo.back();
            todo.pop_back();
            if (!seen.insert(d).second) continue;
            for (const ChildDef& c : d->children) {
                // An inline definition keeps the enclosing class as owner, because the message and
                // sourceOf need a class name.
                if (c.inlineDef) {
                    todo.push_back({owner, c.inlineDef.get()});
                    continue;
                }
                if (c.className.empty()) continue;
                auto placed = library->find(c.className);
                // A class with a behaviour but no layout counts as existing; it has no children to
                // follow.
                if (!placed && !stage.hasBehaviour(c.className)) {
                    const std::string file = library->sourceOf(owner);
                    return (file.empty() ? "" : file + ": ") + "class " + owner + " places " + c.className +
                           ", which is defined nowhere";
                }
                if (placed) todo.push_back({c.className, placed.get()});
            }
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace lk
