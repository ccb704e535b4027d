#include "runtime/clip_def.h"

#include <stdexcept>

namespace lk {

void ClipLibrary::add(std::shared_ptr<const ClipDef> def) {
    auto [it, fresh] = defs_.emplace(def->className, def);
    if (!fresh) throw std::logic_error("layout class " + def->className + " is defined twice");
}

}  // namespace lk
