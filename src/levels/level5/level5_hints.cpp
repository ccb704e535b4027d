// Level five's steps for the hint card, in the order a player meets them: the flag that marks
// each done, the flags it needs first, and three texts from where to look to the answer.
#include "levels/level5/level5.h"

namespace lk {

namespace {
// The rows that gear() appends share this text, because placing a gear, bolting it and seeing the
// socket open are hinted at the same spot.
constexpr const char* kMachine = "The gear machine under the shelf.";

// A gear of the orb's heart into the socket of its shape, its bolt done up with the wrench, and
// the socket's opening on the next look at the machine.
void gear(HintTable& t, const char* gearFlag, const char* shape, const char* gearName, const char* use, const char* bolt,
          const char* open) {
    // The shape becomes a std::string because two const char* cannot be joined with +. The gear's
    // name is wrapped in its own expression for the same reason.
    const std::string s = shape;
    // For "square" and "red square gear" the texts read "One is a square." and "Choose the red
    // square gear, then press the square socket." The shape follows the article "a", so it has to
    // be a word that fits there. Holding the gear is the sole condition here; no tool is needed
    // yet.
    t.push_back({.done = use, .needs = {gearFlag}, .where = kMachine,
                 .what = "Each socket has a shape cut into it. One is a " + s + ".",
                 .answer = "Choose the " + std::string(gearName) + ", then press the " + s + " socket."});
    // Waits for the gear to be in place and for the wrench, th1. The chain through use3, open1,
    // use2 and use1 already leads back to th1, so naming it here states the tool this step uses
    // and adds no new wait.
    t.push_back({.done = bolt, .needs = {use, "th1"}, .where = kMachine,
                 .what = "The " + s + " gear sits loose. Its bolt needs a tool.",
                 .answer = "Choose the wrench, then press the bolt of the " + s + " socket."});
    // The bolt flag is enough here, since it already implies the gear is placed. This row's flag
    // is one of the four the safe step waits for.
    t.push_back({.done = open, .needs = {bolt}, .where = kMachine, .what = "Look at the machine again and let it work.",
                 .answer = "Go back and look at the gear machine again: the " + s + " socket opens on a digit."});
}
}  // namespace

// Builds 38 rows in three stretches: 11 up to the taking of the gears, 12 from four gear() calls,
// and 15 from the safe to the exit. A flag in a needs list is the done flag of an earlier row, so
// the table reads forward without loops. Keep that when moving or adding a row, and keep the done
// flags distinct.
HintTable level5Hints() {
    // The wrench, the teal key and the coin have no needs, so they are open from the start in
    // whichever order the player finds them. The coin is not used until use13, far below. The four
    // gears wait on use3 alone, so they too can be taken in any order.
    HintTable t = {
        {.done = "th1", .where = "The hook at the right end of the shelf.", .what = "A tool hangs on it.",
         .answer = "Take the wrench from its hook on the shelf."},
        {.done = "th5", .where = "The floor of the workshop.", .what = "Something teal lies on the floor.",
         .answer = "Take the teal orb key from the floor."},
        {.done = "th13", .where = "The wardrobe.", .what = "Something small and round lies on top of it.",
         .answer = "Take the coin lying on the wardrobe."},
        {.done = "use1", .needs = {"th1"}, .where = "The brass orb on its pedestal.", .what = "Its top half is bolted on; the bottom nut will not turn while the top one is in.",
         .answer = "Press the orb itself (not its stand), choose the wrench and press the top bolt."},
        {.done = "use2", .needs = {"use1"}, .where = "The brass orb on its pedestal.", .what = "There is a second bolt below.",
         .answer = "Look at the orb's bottom, choose the wrench and press the bottom bolt."},
        {.done = "open1", .needs = {"use2"}, .where = "The brass orb, seen from the room.", .what = "Both bolts are out. Watch it.",
         .answer = "Stay in the room a moment: the orb opens on its heart."},
        {.done = "use3", .needs = {"open1", "th5"}, .where = "The open orb's heart.", .what = "It is teal, with a keyhole in its brass middle.",
         .answer = "Look into the open orb, choose the teal orb key and press its heart."},
        {.done = "th8", .needs = {"use3"}, .where = "The open orb's heart.", .what = "Four gears lie there.",
         .answer = "Take the red gear with the square."},
        {.done = "th9", .needs = {"use3"}, .where = "The open orb's heart.", .what = "Four gears lie there.",
         .answer = "Take the blue gear with the triangle."},
        {.done = "th10", .needs = {"use3"}, .where = "The open orb's heart.", .what = "Four gears lie there.",
         .answer = "Take the green gear with the circle."},
        {.done = "th11", .needs = {"use3"}, .where = "The open orb's heart.", .what = "Four gears lie there.",
         .answer = "Take the yellow gear with the star."},
    };
    // The six flags and texts are all const char*, so two swapped arguments still compile and
    // would give a row the wrong flag or wording. The order is gear flag, shape, gear name, then
    // the placed, bolted and opened flags.
    gear(t, "th8", "square", "red square gear", "use4", "use5", "open5");
    gear(t, "th10", "circle", "green circle gear", "use6", "use7", "open6");
    gear(t, "th11", "star", "yellow star gear", "use8", "use9", "open7");
    // The triangle gear is th9 but comes last here, with use10, use11 and open8. The flags of a
    // gear therefore cannot be worked out from its th number and are passed in one by one.
    gear(t, "th9", "triangle", "blue triangle gear", "use10", "use11", "open8");
    // The safe waits for all four sockets. Its answer gives each digit as one more than its
    // presses: 4, 6, 8 and 1 presses for 5, 7, 9 and 2, so change both lists together. After use14
    // the marble and the knob can be taken in either order, and open14 needs both, the knob by way
    // of use15. That row alone carries alsoSets. The last two rows both wait on use17 and not on
    // each other.
    const HintTable rest = {
        {.done = "open4", .needs = {"open5", "open6", "open7", "open8"}, .where = "The wall safe: its four code wheels.",
         .what = "The gear machine's shutters show four digits. Zoom in on the safe's code wheels.",
         .answer = "Safe: 5, 7, 9, 2. Press the wheels 4, 6, 8 and 1 times."},
        {.done = "th2", .needs = {"open4"}, .where = "The open wall safe.", .what = "A crank lies inside.",
         .answer = "Take the crank from the safe."},
        {.done = "use12", .needs = {"th2"}, .where = "The wall cabinet with its shutter.", .what = "It has a crank socket.",
         .answer = "Look at the wall cabinet, choose the crank and press its crank socket."},
        {.done = "use13", .needs = {"use12", "th13"}, .where = "The wall cabinet, seen from the room.",
         .what = "Its coin slot glows. The maker's plate says: crank, then coin.",
         .answer = "In the room, choose the coin, then press the wall cabinet's coin slot."},
        {.done = "th4", .needs = {"use13"}, .where = "The wall cabinet's drawer, in the room.", .what = "The drawer slid out.",
         .answer = "Take the iron key from the cabinet's open drawer."},
        {.done = "use14", .needs = {"th4"}, .where = "The wardrobe.", .what = "A keyhole sits between its doors.",
         .answer = "Look at the wardrobe, choose the iron key and press its keyhole."},
        {.done = "th7", .needs = {"use14"}, .where = "The open wardrobe: its left side.", .what = "Something glassy lies there.",
         .answer = "Take the marble from the wardrobe's left side."},
        {.done = "th3", .needs = {"use14"}, .where = "The open wardrobe: its right side.", .what = "A teal knob lies there.",
         .answer = "Take the teal knob from the wardrobe's right side."},
        {.done = "use15", .needs = {"th3"}, .where = "The green games cabinet on the floor.", .what = "Its door has no knob.",
         .answer = "Choose the teal knob, then press the games cabinet's door."},
        {.done = "open14", .needs = {"use15", "th7"}, .where = "The games cabinet: the three cups.",
         .what = "Follow the marble: the cup you drop it under is the one to press once the cups stop.",
         .answer = "Watch only the marble's cup: in a swap, the cup going right arcs up, the one going left arcs "
                   "down. Press it where it stops; a miss shows where it was.",
         .alsoSets = {"use18", "use19", "use20", "fr3"}},
        {.done = "th12", .needs = {"open14"}, .where = "The games cabinet's prize box.", .what = "It opened on your win.",
         .answer = "Take the brass door handle from the prize box."},
        {.done = "use16", .needs = {"th12"}, .where = "The exit door.", .what = "The plate in the cabinet's drawer: handle first.",
         .answer = "Choose the door handle, then press the exit door's square socket."},
        {.done = "use17", .needs = {"use16", "th1"}, .where = "The exit door.", .what = "Now its bolt stands out for a tool.",
         .answer = "Choose the wrench, then press the exit door's bolt."},
        {.done = "open13", .needs = {"use17"}, .where = "The switch box beside the exit door, in the room.",
         .what = "Its lamp glows and a brass button stands out.", .answer = "In the room, press the lit button of the switch box."},
        {.done = "open12", .needs = {"use17"}, .where = "The exit door.", .what = "Look at the door again: it swings open.",
         .answer = "Look at the exit door, then press the open doorway to go out."},
    };
    // Goes in after the gear rows, because the safe step at its head needs the flags those rows
    // mark done.
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

}  // namespace lk
