/*
 * Keeps clip class definitions by name and reads deferred layout files on demand. A look-up tries
 * the loaded classes first, then the deferred entry of that name, whose file brings in all its
 * classes at once. An unknown name gives null, while a bad file throws.
 */
#include "runtime/clip_def.h"

#include <algorithm>
#include <stdexcept>

namespace lk {

void ClipLibrary::add(std::shared_ptr<const ClipDef> def) {
    auto [it, fresh] = defs_.emplace(def->className, def);
    if (!fresh) throw std::logic_error("layout class " + def->className + " is defined twice");
}

void ClipLibrary::defer(const std::string& trigger, std::string source, std::function<Defs()> load) {
    if (provides(trigger)) throw std::logic_error("layout class " + trigger + " is defined twice");
    deferred_[trigger] = Deferred{std::move(source), std::move(load)};
}

// `trigger` must have an entry in `deferred_`, since the iterator is used unchecked; both callers
// ensure it.
void ClipLibrary::loadFile(const std::string& trigger) const {
    auto it = deferred_.find(trigger);
    const std::string source = it->second.source;
    Defs defs = it->second.load();  // throws on a fault: the file stays deferred
    // The file was read for its trigger's sake: without it, the file is as good as damaged.
    if (std::none_of(defs.begin(), defs.end(), [&](const auto& def) { return def->className == trigger; }))
        throw std::runtime_error(source + ": does not define the class " + trigger);
    // Every class is checked before anything is stored, so a clash leaves the library unchanged
    // and the file deferred.
    for (const auto& def : defs) {
        if (defs_.count(def->className)) {
            auto from = sourceOf_.find(def->className);
            throw std::runtime_error(source + ": class " + def->className + ": already defined in " +
                                     (from == sourceOf_.end() ? std::string("another layout") : from->second));
        }
    }
    // `loadDeferred` passes this entry's own key as `trigger`, so `trigger` must not be read after
    // the erase.
    deferred_.erase(it);
    for (auto& def : defs) {
        sourceOf_[def->className] = source;
        defs_.emplace(def->className, std::move(def));
    }
}

std::shared_ptr<const ClipDef> ClipLibrary::find(const std::string& className) const {
    auto it = defs_.find(className);
    if (it != defs_.end()) return it->second;
    if (!deferred_.count(className)) return nullptr;
    loadFile(className);
    it = defs_.find(className);
    return it == defs_.end() ? nullptr : it->second;
}

// Each successful load erases its entry, which ends the loop; a throw stops it with the remaining
// files still deferred.
void ClipLibrary::loadDeferred() const {
    while (!deferred_.empty()) loadFile(deferred_.begin()->first);
}

}  // namespace lk
