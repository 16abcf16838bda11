#pragma once

#include "core/SlideShape.h"

#include <QImage>
#include <QString>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vellomark {

// Decodes the 39 embedded background pictures when first asked for and keeps the
// recent ones. Pictures that are slow to decode (progressive JPEGs) can be decoded
// ahead of need on a worker thread and are then kept for good.
class PictureLibrary
{
public:
    explicit PictureLibrary(std::size_t cacheBudgetBytes = 24u * 1024 * 1024);
    ~PictureLibrary();

    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // The decoded picture of background number 1..39 in the slide shape (its 4:3 picture
    // or its widescreen rendition); throws Failure when the embedded file is missing or
    // cannot be decoded. Waits for a decode already under way.
    QImage picture(int number, SlideShape shape = SlideShape::Standard);

    // Lets go of the decoded picture of a background unless it is kept for good or being
    // decoded; the next picture() decodes it again.
    void forget(int number, SlideShape shape = SlideShape::Standard);

    // Decodes the pictures on the worker thread, in this order, unless already held.
    void prefetch(const std::vector<int>& numbers, SlideShape shape = SlideShape::Standard);

    // Bytes of decoded pictures held apart from those kept for good.
    std::size_t cachedBytes();

    // The embedded JPEG bytes of a background, exactly as they were added.
    static QByteArray fileBytes(int number, SlideShape shape = SlideShape::Standard);

    // True when the embedded file of the background is a progressive JPEG.
    static bool isProgressive(int number, SlideShape shape = SlideShape::Standard);

private:
    enum class State
    {
        Absent,
        Decoding,
        Ready
    };
    struct Slot
    {
        State state = State::Absent;
        QImage image;
        QString failure;
        std::uint64_t lastUse = 0;
        bool keep = false;
    };

    // One slot a picture: the 39 4:3 pictures, then the 39 widescreen renditions.
    static int slotOf(int number, SlideShape shape);
    static void decodeInto(int slot, QImage& image, QString& failure);
    void trimCache(int justUsed);
    void workerLoop();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<Slot, 2 * 39> m_slots;
    std::vector<int> m_queue;
    std::uint64_t m_clock = 0;
    std::size_t m_budget;
    bool m_stopping = false;
    std::thread m_worker;
};

// One picture store of the window (ImageList1, ImageList2, ImageList3): an ordered,
// fixed list of pictures addressed by 1-based position.
class PictureStore
{
public:
    // The store of that number (1 to 3), holding the backgrounds the catalogue puts there.
    PictureStore(QString name, PictureLibrary& library, int store);

    const QString& name() const { return m_name; }
    int count() const { return m_count; }

    // The picture at a position from 1 to count(), in the slide shape; throws Failure
    // outside that range.
    QImage picture(int position, SlideShape shape = SlideShape::Standard) const;

    // The background number of a position (no range check).
    int numberAt(int position) const { return m_firstNumber + position - 1; }

private:
    QString m_name;
    PictureLibrary& m_library;
    int m_firstNumber;
    int m_count;
};

// The three stores of the window, each holding the backgrounds the catalogue puts there, in
// number order.
struct PictureStores
{
    PictureLibrary library;
    PictureStore imageList1{QStringLiteral("ImageList1"), library, 1};
    PictureStore imageList2{QStringLiteral("ImageList2"), library, 2};
    PictureStore imageList3{QStringLiteral("ImageList3"), library, 3};

    const PictureStore& store(int index) const;
};

} // namespace vellomark
