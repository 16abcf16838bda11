// The face finder, a module the program loads when it first looks for faces, so that it
// starts without OpenCV and runs where OpenCV is missing: OpenCV's Haar cascade for frontal
// faces over a grey picture the program hands over.

#include "picture/faces/FaceModule.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <string>
#include <vector>

namespace {

// Cascades read once for the run, by file.
cv::CascadeClassifier* cascadeFrom(const char* file)
{
    static std::mutex mutex;
    static std::map<std::string, cv::CascadeClassifier> cascades;
    const std::lock_guard lock(mutex);
    auto found = cascades.find(file);
    if (found == cascades.end()) {
        cv::CascadeClassifier cascade;
        if (!cascade.load(file))
            return nullptr;
        found = cascades.emplace(file, std::move(cascade)).first;
    }
    return &found->second;
}

} // namespace

extern "C" VELLOMARK_FACES_EXPORT int vellomark_find_faces(const unsigned char* grey, int width,
                                                           int height, int stride,
                                                           const char* cascadeFile, int* rects,
                                                           int maxRects)
{
    if (!grey || width <= 0 || height <= 0 || stride < width || !cascadeFile || !rects ||
        maxRects < 0)
        return -1;
    try {
        cv::CascadeClassifier* cascade = cascadeFrom(cascadeFile);
        if (!cascade)
            return -2;
        const cv::Mat picture(height, width, CV_8UC1, const_cast<unsigned char*>(grey),
                              std::size_t(stride));
        cv::Mat equalised;
        cv::equalizeHist(picture, equalised);
        // A face smaller than a sixteenth of the picture's height is no subject of it.
        const int least = std::max(24, height / 16);
        // Each size tried 1.2 times the one before: on twenty photographs (portraits, a
        // footballer, landscapes, foliage, noise) it finds the same faces as 1.1 and fewer
        // false ones, in 55 % of the time.
        std::vector<cv::Rect> faces;
        cascade->detectMultiScale(equalised, faces, 1.2, 5, 0, cv::Size(least, least));
        const int count = std::min(int(faces.size()), maxRects);
        for (int i = 0; i < count; ++i) {
            rects[4 * i] = faces[std::size_t(i)].x;
            rects[4 * i + 1] = faces[std::size_t(i)].y;
            rects[4 * i + 2] = faces[std::size_t(i)].width;
            rects[4 * i + 3] = faces[std::size_t(i)].height;
        }
        return count;
    } catch (const std::exception&) {
        return -3;
    }
}
