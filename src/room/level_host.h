// What scene clips and puzzle clips may ask of the running level: its flags, the pictures of its
// items, its removal operations, and showing a scene or a frame of one of its clips.
#pragma once

#include <string_view>

namespace lk {

class Clip;
class Random;

class LevelHost {
public:
    virtual ~LevelHost() = default;
    // A level flag by name ("th2", "use1", "open10", "fr3", "cl1"); unknown names read false.
    virtual bool flag(std::string_view name) const = 0;
    virtual void setFlag(std::string_view name, bool value = true) = 0;
    // Frame shown by the picture `objN` inside item `stobjN` of the storage device (0 if none).
    virtual int itemPictureFrame(int item) const = 0;
    // The level's removal operation freefunN (N = 1..3); nothing when the level has none.
    virtual void freefun(int n) = 0;
    // Shows a scene of the level by its label; its entry runs as for any other way in.
    virtual void showScene(std::string_view label) = 0;
    // A named clip of the level (first descendant with that instance name), or null.
    virtual Clip* levelClip(std::string_view name) = 0;
    // The source the puzzle named `puzzle` deals from, when the level wants it to make a deal a
    // wider view already shows; null for the shell's own source.
    virtual Random* dealSource(std::string_view /*puzzle*/) { return nullptr; }

    // The level that holds `anyClip` (through the shell's running level), or null.
    static LevelHost* of(const Clip* anyClip);
};

}  // namespace lk
