#include "catalogue/PictureStore.h"

#include "catalogue/BackgroundCatalogue.h"
#include "core/Failure.h"
#include "core/LargeMemory.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace vellomark {

namespace {

void checkNumber(int number)
{
    if (number < 1 || number > kBackgroundCount)
        throw Failure(QStringLiteral("There is no background number %1").arg(number));
}

// The number and shape of a slot.
int numberOf(int slot)
{
    return slot % kBackgroundCount + 1;
}

SlideShape shapeOf(int slot)
{
    return slot < kBackgroundCount ? SlideShape::Standard : SlideShape::Widescreen;
}

QString resourcePath(int number, SlideShape shape)
{
    return backgroundResourcePath(backgroundCatalogue().at(number - 1), shape);
}

// "background 25", or "the 16:9 rendition of background 25", for messages.
QString pictureName(int number, SlideShape shape)
{
    return shape == SlideShape::Widescreen
               ? QStringLiteral("the 16:9 rendition of background %1").arg(number)
               : QStringLiteral("background %1").arg(number);
}

} // namespace

PictureLibrary::PictureLibrary(std::size_t cacheBudgetBytes)
    : m_budget(cacheBudgetBytes)
{}

PictureLibrary::~PictureLibrary()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

int PictureLibrary::slotOf(int number, SlideShape shape)
{
    checkNumber(number);
    return number - 1 + (shape == SlideShape::Widescreen ? kBackgroundCount : 0);
}

QByteArray PictureLibrary::fileBytes(int number, SlideShape shape)
{
    checkNumber(number);
    QFile file(resourcePath(number, shape));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("The picture of %1 is missing from the program (%2)")
                          .arg(pictureName(number, shape), file.errorString()));
    return file.readAll();
}

bool PictureLibrary::isProgressive(int number, SlideShape shape)
{
    const QByteArray bytes = fileBytes(number, shape);
    // Walk the marker segments up to the first start-of-frame marker.
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && static_cast<uchar>(bytes[at]) == 0xFF) {
        const uchar marker = static_cast<uchar>(bytes[at + 1]);
        if (marker == 0xC2)
            return true;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return false;
        const int length =
            (static_cast<uchar>(bytes[at + 2]) << 8) | static_cast<uchar>(bytes[at + 3]);
        at += 2 + length;
    }
    return false;
}

void PictureLibrary::decodeInto(int slot, QImage& image, QString& failure)
{
    QFile file(resourcePath(numberOf(slot), shapeOf(slot)));
    QImageReader reader(&file, "jpeg");
    reader.setAutoDetectImageFormat(false); // it is a JPEG: no need to load every image plugin
    // The decoder fills a picture made beforehand when it has the right size and format;
    // give it one with large pages, which are much cheaper to take than small ones.
    if (reader.size().isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(reader.size(), reader.imageFormat());
        if (!image.isNull())
            preferLargePages(image.bits(), std::size_t(image.sizeInBytes()));
    }
    if (!reader.read(&image)) {
        failure = QStringLiteral("The picture of %1 cannot be decoded: %2")
                      .arg(pictureName(numberOf(slot), shapeOf(slot)), reader.errorString());
        image = QImage();
    }
}

QImage PictureLibrary::picture(int number, SlideShape shape)
{
    const int index = slotOf(number, shape);
    std::unique_lock lock(m_mutex);
    Slot& slot = m_slots[index];
    m_changed.wait(lock, [&] { return slot.state != State::Decoding; });
    if (slot.state == State::Absent) {
        slot.state = State::Decoding;
        lock.unlock();
        QImage image;
        QString failure;
        decodeInto(index, image, failure);
        lock.lock();
        slot.image = image;
        slot.failure = failure;
        slot.state = State::Ready;
        m_changed.notify_all();
    }
    if (!slot.failure.isEmpty()) {
        const QString failure = slot.failure;
        slot = Slot{}; // try again next time
        throw Failure(failure);
    }
    slot.lastUse = ++m_clock;
    const QImage image = slot.image;
    trimCache(index);
    return image;
}

void PictureLibrary::forget(int number, SlideShape shape)
{
    const int index = slotOf(number, shape);
    std::lock_guard lock(m_mutex);
    Slot& slot = m_slots[index];
    if (slot.state == State::Ready && !slot.keep)
        slot = Slot{};
}

std::size_t PictureLibrary::cachedBytes()
{
    std::lock_guard lock(m_mutex);
    std::size_t used = 0;
    for (const Slot& slot : m_slots) {
        if (slot.state == State::Ready && !slot.keep)
            used += static_cast<std::size_t>(slot.image.sizeInBytes());
    }
    return used;
}

void PictureLibrary::prefetch(const std::vector<int>& numbers, SlideShape shape)
{
    {
        std::lock_guard lock(m_mutex);
        for (int number : numbers) {
            if (number < 1 || number > kBackgroundCount)
                continue;
            const int index = slotOf(number, shape);
            if (m_slots[index].state == State::Absent)
                m_queue.push_back(index);
        }
        if (!m_worker.joinable() && !m_queue.empty())
            m_worker = std::thread([this] { workerLoop(); });
    }
    m_changed.notify_all();
}

void PictureLibrary::workerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const int index = m_queue.front();
        m_queue.erase(m_queue.begin());
        Slot& slot = m_slots[index];
        if (slot.state != State::Absent)
            continue;
        slot.state = State::Decoding;
        lock.unlock();
        QImage image;
        QString failure;
        decodeInto(index, image, failure);
        const bool keep = failure.isEmpty() && isProgressive(numberOf(index), shapeOf(index));
        lock.lock();
        slot.image = image;
        slot.failure = failure;
        slot.keep = keep;
        slot.lastUse = ++m_clock;
        slot.state = State::Ready;
        m_changed.notify_all();
    }
}

void PictureLibrary::trimCache(int justUsed)
{
    // Drop the least recently used pictures until the unpinned ones fit the budget; the
    // one just handed out always stays.
    for (;;) {
        std::size_t used = 0;
        Slot* oldest = nullptr;
        for (int i = 0; i < int(m_slots.size()); ++i) {
            Slot& slot = m_slots[i];
            if (slot.state != State::Ready || slot.keep)
                continue;
            used += static_cast<std::size_t>(slot.image.sizeInBytes());
            if (i != justUsed && (!oldest || slot.lastUse < oldest->lastUse))
                oldest = &slot;
        }
        if (used <= m_budget || !oldest)
            return;
        *oldest = Slot{};
    }
}

PictureStore::PictureStore(QString name, PictureLibrary& library, int store)
    : m_name(std::move(name))
    , m_library(library)
    , m_firstNumber(0)
    , m_count(0)
{
    // The catalogue lists each store's backgrounds one after the other, by their number.
    for (const BackgroundEntry& entry : backgroundCatalogue()) {
        if (entry.store != store)
            continue;
        if (m_count == 0)
            m_firstNumber = entry.number;
        ++m_count;
    }
}

QImage PictureStore::picture(int position, SlideShape shape) const
{
    if (position < 1 || position > m_count) {
        throw Failure(QStringLiteral("%1 has no picture at position %2: it holds pictures 1 to %3")
                          .arg(m_name)
                          .arg(position)
                          .arg(m_count));
    }
    return m_library.picture(numberAt(position), shape);
}

const PictureStore& PictureStores::store(int index) const
{
    switch (index) {
    case 1:
        return imageList1;
    case 2:
        return imageList2;
    case 3:
        return imageList3;
    }
    throw Failure(QStringLiteral("There is no picture store %1").arg(index));
}

} // namespace vellomark
