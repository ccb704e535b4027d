// The OGG Vorbis decoder the music plays through (stb_vorbis, from the system's stb headers),
// compiled once here.
#include <stb/stb_vorbis.h>
