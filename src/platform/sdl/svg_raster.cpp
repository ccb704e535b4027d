#include "platform/sdl/svg_raster.h"

// nanosvg as SDL_image 2.6 ships it (third_party/nanosvg), compiled here: its copy leaves the C
// library's headers to the file that includes it, and its edge sort names SDL's calling
// convention, the C one here.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define SDLCALL
#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace lk::svg {

namespace {

// The centre of sub-scanline j, as the rasteriser works it out.
float centre(int j) { return float(j) + 0.5f; }

// Puts `z` in the active list by its x, as the rasteriser does.
void insertActive(NSVGactiveEdge** active, NSVGactiveEdge* z) {
    if (*active == nullptr || z->x < (*active)->x) {
        z->next = *active;
        *active = z;
        return;
    }
    NSVGactiveEdge* p = *active;
    while (p->next && p->next->x < z->x) p = p->next;
    z->next = p->next;
    p->next = z;
}

// The rasteriser steps each edge down in fixed point, one sub-scanline at a time, from where it
// starts, and the rounding of each step adds up over a long edge. A band that began each edge
// afresh would place long edges a little differently from the whole picture. So the edges that
// cross into the band start where the whole picture's stepping has them after sub-scanline
// `last`, and `*next` is the first edge still to come.
NSVGactiveEdge* activeAfter(NSVGrasterizer* r, int last, int* next) {
    NSVGactiveEdge* active = nullptr;
    const float at = centre(last);
    int e = 0;
    for (; e < r->nedges && r->edges[e].y0 <= at; ++e) {
        NSVGedge* edge = &r->edges[e];
        // The sub-scanline the whole picture takes it up on: the first whose centre is at or
        // below its top.
        int j0 = edge->y0 - 0.5f <= 0 ? 0 : int(std::ceil(edge->y0 - 0.5f));
        while (j0 > 0 && edge->y0 <= centre(j0 - 1)) --j0;
        while (!(edge->y0 <= centre(j0))) ++j0;
        // Ended on the line it began on (never taken up), or before the band.
        if (!(edge->y1 > centre(j0)) || !(edge->y1 > at)) continue;
        NSVGactiveEdge* z = nsvg__addActive(r, edge, centre(j0));
        if (z == nullptr) break;
        z->x += (last - j0) * z->dx;
        insertActive(&active, z);
    }
    *next = e;
    return active;
}

// nanosvg's scanline loop over rows first .. first + r->height - 1 of the whole picture, into
// r->bitmap from its top.
void rasteriseSortedEdges(NSVGrasterizer* r, int first, float scale, NSVGcachedPaint* cache, char fillRule) {
    int e = 0;
    NSVGactiveEdge* active = first > 0 ? activeAfter(r, first * NSVG__SUBSAMPLES - 1, &e) : nullptr;
    const int maxWeight = 255 / NSVG__SUBSAMPLES;  // weight per vertical scanline
    for (int y = first; y < first + r->height; ++y) {
        memset(r->scanline, 0, std::size_t(r->width));
        int xmin = r->width, xmax = 0;
        for (int s = 0; s < NSVG__SUBSAMPLES; ++s) {
            const float scany = centre(y * NSVG__SUBSAMPLES + s);
            // Edges that end above this line's centre leave; the rest step down.
            for (NSVGactiveEdge** step = &active; *step;) {
                NSVGactiveEdge* z = *step;
                if (z->ey <= scany) {
                    *step = z->next;
                    nsvg__freeActive(r, z);
                } else {
                    z->x += z->dx;
                    step = &z->next;
                }
            }
            // Back into order by x.
            for (bool changed = true; changed;) {
                changed = false;
                for (NSVGactiveEdge** step = &active; *step && (*step)->next; step = &(*step)->next) {
                    if ((*step)->x > (*step)->next->x) {
                        NSVGactiveEdge* t = *step;
                        NSVGactiveEdge* q = t->next;
                        t->next = q->next;
                        q->next = t;
                        *step = q;
                        changed = true;
                    }
                }
            }
            // Edges that begin above this line's centre join, unless they end there too.
            for (; e < r->nedges && r->edges[e].y0 <= scany; ++e) {
                if (!(r->edges[e].y1 > scany)) continue;
                NSVGactiveEdge* z = nsvg__addActive(r, &r->edges[e], scany);
                if (z == nullptr) break;
                insertActive(&active, z);
            }
            if (active != nullptr) nsvg__fillActiveEdges(r->scanline, r->width, active, maxWeight, &xmin, &xmax, fillRule);
        }
        xmin = std::max(xmin, 0);
        xmax = std::min(xmax, r->width - 1);
        if (xmin <= xmax)
            nsvg__scanlineSolid(&r->bitmap[(y - first) * r->stride] + xmin * 4, xmax - xmin + 1, &r->scanline[xmin], xmin,
                                y, 0.0f, 0.0f, scale, cache);
    }
}

// nsvgRasterize for rows first .. first + h - 1 of the picture at `scale`, with no offset.
void rasteriseRows(NSVGrasterizer* r, NSVGimage* image, float scale, int first, unsigned char* dst, int w, int h,
                   int stride) {
    r->bitmap = dst;
    r->width = w;
    r->height = h;
    r->stride = stride;
    if (w > r->cscanline) {
        r->cscanline = w;
        r->scanline = static_cast<unsigned char*>(realloc(r->scanline, std::size_t(w)));
        if (r->scanline == nullptr) return;
    }
    for (int i = 0; i < h; ++i) memset(&dst[i * stride], 0, std::size_t(w) * 4);
    auto fill = [&](NSVGpaint* paint, float opacity, char fillRule) {
        for (int i = 0; i < r->nedges; ++i) {
            r->edges[i].y0 *= NSVG__SUBSAMPLES;
            r->edges[i].y1 *= NSVG__SUBSAMPLES;
        }
        if (r->nedges != 0) qsort(r->edges, std::size_t(r->nedges), sizeof(NSVGedge), nsvg__cmpEdge);
        NSVGcachedPaint cache;
        nsvg__initPaint(&cache, paint, opacity);
        rasteriseSortedEdges(r, first, scale, &cache, fillRule);
    };
    for (NSVGshape* shape = image->shapes; shape != nullptr; shape = shape->next) {
        if (!(shape->flags & NSVG_FLAGS_VISIBLE)) continue;
        if (shape->fill.type != NSVG_PAINT_NONE) {
            nsvg__resetPool(r);
            r->freelist = nullptr;
            r->nedges = 0;
            nsvg__flattenShape(r, shape, scale);
            fill(&shape->fill, shape->opacity, shape->fillRule);
        }
        if (shape->stroke.type != NSVG_PAINT_NONE && (shape->strokeWidth * scale) > 0.01f) {
            nsvg__resetPool(r);
            r->freelist = nullptr;
            r->nedges = 0;
            nsvg__flattenShapeStroke(r, shape, scale);
            fill(&shape->stroke, shape->opacity, NSVG_FILLRULE_NONZERO);
        }
    }
    // Back to straight alpha. A clear pixel takes its neighbours' colour, within the band only;
    // premultiplied, a clear pixel is nothing whatever its colour.
    nsvg__unpremultiplyAlpha(dst, w, h, stride);
    r->bitmap = nullptr;
    r->width = r->height = r->stride = 0;
}

}  // namespace

void Picture::Free::operator()(NSVGimage* p) const { nsvgDelete(p); }
void Picture::Free::operator()(NSVGrasterizer* p) const { nsvgDeleteRasterizer(p); }

Picture Picture::parse(const char* text, std::size_t size) {
    Picture p;
    if (!text || size == 0) return p;
    // The parser writes into the text it reads.
    std::string copy(text, size);
    p.image_.reset(nsvgParse(copy.data(), "px", 96.0f));
    if (!p.image_ || !(p.image_->width > 0) || !(p.image_->height > 0)) {
        p.image_.reset();
        return p;
    }
    p.raster_.reset(nsvgCreateRasterizer());
    if (!p.raster_) p.image_.reset();
    return p;
}

Picture::Fit Picture::fit(int w, int h) const {
    Fit f;
    if (!image_) return f;
    const float iw = image_->width, ih = image_->height;
    if (w > 0 && h > 0) f.scale = std::min(float(w) / iw, float(h) / ih);
    else if (w > 0) f.scale = float(w) / iw;
    else if (h > 0) f.scale = float(h) / ih;
    f.w = int(std::ceil(iw * f.scale));
    f.h = int(std::ceil(ih * f.scale));
    return f;
}

void Picture::rasterise(const Fit& at, int y, int rows, std::uint8_t* out, int pitch) const {
    if (!image_ || rows <= 0 || at.w <= 0 || y < 0) return;
    if (y == 0) nsvgRasterize(raster_.get(), image_.get(), 0.0f, 0.0f, at.scale, out, at.w, rows, pitch);
    else rasteriseRows(raster_.get(), image_.get(), at.scale, y, out, at.w, rows, pitch);
}

}  // namespace lk::svg
