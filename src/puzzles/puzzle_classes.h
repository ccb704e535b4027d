// Registers the puzzle clips under their game names: the nine dial locks, the three tile swaps,
// the two press panels and the path trace.
#pragma once

namespace lk {

class Stage;

// A level places a puzzle by its class name; every puzzle is drawn centred on its origin:
//   dial locks  3 dials 450 x 182, 4 dials 584 x 182, 6 dials 852 x 182 (a shackle rises 58 above)
//   soll1 550 x 550; soll2, solu4 610 x 420; solu5 740 x 320; solu6 460 x 460; soll4 960 x 540
// What the faces mean, for the clues the levels draw:
//   symbol dials (puzz1, puzz3, soll3: faces 1-5; solu3: 1-3): 1 circle, 2 triangle, 3 square,
//   4 diamond, 5 star (pzSymbolGlyph draws the same symbols, frames 1-5); digit dials show their
//   face number; solu2's face 1 is a blank dash;
//   tiles carry the number of the place (1..N, reading order) where their piece belongs;
//   press buttons are labelled by their place in reading order: solu5's good ones are 1, 3, 4,
//   7, 8, 10, solu6's 2, 6, 7.
void registerPuzzleClasses(Stage& stage);

}  // namespace lk
