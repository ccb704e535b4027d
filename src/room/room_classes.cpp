#include "room/room_classes.h"

#include <set>

#include "room/storage_device.h"

namespace lk {

void registerRoomClasses(Stage& stage) {
    std::vector<std::string> slots;
    for (int s = 1; s <= StorageDevice::kSlots; ++s) slots.push_back("pos" + std::to_string(s));
    stage.expect("room_storagedevice", slots);
}

void expectRoomLevel(Stage& stage, const std::string& className, const RoomConfig& config) {
    std::set<std::string> names{"back_btn", "storagedevice", "next_inv", "prev_inv", "nhit",
                                "phit",     "panel_stop_mc", "stop_mc",  "levelCompleted"};
    std::set<std::string> labels{"bg1"};
    for (int n = 1; n <= config.hotspots; ++n) names.insert("hit" + std::to_string(n));
    for (const auto& l : config.bg1array)
        if (!l.empty()) labels.insert(l);
    for (const auto& s : config.mainPickUps) names.insert(s);
    for (const SceneRow& row : config.scenes) {
        labels.insert(row.label);
        labels.insert(row.parent);
        for (const ZoomButton& z : row.zoomButtons) {
            names.insert(z.button);
            labels.insert(z.target);
        }
        for (const auto& s : row.pickUps) names.insert(s);
    }
    for (const ItemRule& r : config.rules) {
        if (!r.when.scene.empty()) labels.insert(r.when.scene);
        if (!r.when.clip.empty()) names.insert(r.when.clip);
        for (const PropFrame& p : r.props) names.insert(p.clip);
    }
    for (const PanelRow& p : config.panels) names.insert(p.panel + "." + p.close);
    stage.expect(className, {names.begin(), names.end()}, {labels.begin(), labels.end()});

    std::vector<std::string> items;
    for (int n = 1; n <= config.items; ++n) items.push_back("stobj" + std::to_string(n));
    stage.expect(config.itemsClass.empty() ? className + "_items" : config.itemsClass, items);
}

}  // namespace lk
