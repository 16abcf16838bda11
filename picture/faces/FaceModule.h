#pragma once

// The one function of the face finder module, as the program loads it by name.

#if defined(_WIN32)
#define VELLOMARK_FACES_EXPORT __declspec(dllexport)
#else
#define VELLOMARK_FACES_EXPORT __attribute__((visibility("default")))
#endif

// Finds frontal faces in the grey picture (`stride` bytes a row) with the Haar cascade in
// the file; writes at most `maxRects` faces as x, y, width, height in pixels to `rects` and
// returns how many it wrote; -1 for arguments it cannot take, -2 when the cascade cannot be
// read, -3 when the finder failed.
extern "C" VELLOMARK_FACES_EXPORT int vellomark_find_faces(const unsigned char* grey, int width,
                                                           int height, int stride,
                                                           const char* cascadeFile, int* rects,
                                                           int maxRects);

using FindFacesFunction = int (*)(const unsigned char*, int, int, int, const char*, int*, int);
