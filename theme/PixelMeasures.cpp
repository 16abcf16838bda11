#include "theme/PixelMeasures.h"

#include "theme/ColourMaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vellomark::theme {

namespace {

// Luminances are counted in this many steps: a step is 1/8192 of the range, far finer than
// any contrast a person could tell apart near the 4.5:1 line.
constexpr int kLuminanceSteps = 8192;

// Linear light of the sRGB channel values 0..255, in sixteenths of a level, so that a
// composite's fractional channel is looked up too.
class LinearLight
{
public:
    LinearLight()
    {
        for (int i = 0; i <= kSteps; ++i)
            m_values[std::size_t(i)] = float(linearFromSrgb(i / 16.0));
    }

    float operator()(double channel) const
    {
        const double at = std::clamp(channel, 0.0, 255.0) * 16.0;
        return m_values[std::size_t(at + 0.5)];
    }

    float operator()(int channel) const { return m_values[std::size_t(channel) * 16]; }

private:
    static constexpr int kSteps = 255 * 16;
    std::array<float, kSteps + 1> m_values{};
};

const LinearLight& linearLight()
{
    static const LinearLight table;
    return table;
}

float luminanceOf(QRgb pixel)
{
    const LinearLight& linear = linearLight();
    return 0.2126f * linear(qRed(pixel)) + 0.7152f * linear(qGreen(pixel)) +
           0.0722f * linear(qBlue(pixel));
}

// The pixel rows and columns whose centres lie inside the frame.
struct PixelSpan
{
    int left = 0, right = 0, top = 0, bottom = 0; // right and bottom exclusive

    bool empty() const { return right <= left || bottom <= top; }
};

PixelSpan spanOf(const QRectF& frame, int width, int height)
{
    const auto first = [](double edge, int length) {
        return std::clamp(int(std::ceil(edge * length - 0.5)), 0, length);
    };
    return {first(frame.left(), width), first(frame.right(), width), first(frame.top(), height),
            first(frame.bottom(), height)};
}

// The three box widths whose succession blurs as a Gaussian of `sigma` does.
std::array<int, 3> boxesFor(double sigma)
{
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double wanted =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(wanted));
    std::array<int, 3> boxes{};
    for (int i = 0; i < passes; ++i)
        boxes[std::size_t(i)] = std::max(1, i < lowerCount ? lower : upper);
    return boxes;
}

// One box blur of `radius` along a line of `count` values `stride` apart, edges repeated.
// `padded` is scratch of at least count + 2 radius + 1 values.
template <typename Value>
void boxLine(const Value* in, Value* out, int count, int stride, int radius,
             std::vector<double>& padded)
{
    padded.resize(std::size_t(count + 2 * radius + 1));
    const double first = double(in[0]),
                 last = double(in[std::size_t(count - 1) * std::size_t(stride)]);
    for (int i = 0; i < radius; ++i)
        padded[std::size_t(i)] = first;
    for (int i = 0; i < count; ++i)
        padded[std::size_t(radius + i)] = double(in[std::size_t(i) * std::size_t(stride)]);
    for (int i = radius + count; i < int(padded.size()); ++i)
        padded[std::size_t(i)] = last;
    const double scale = 1.0 / (2 * radius + 1);
    double sum = 0;
    for (int i = 0; i <= 2 * radius; ++i)
        sum += padded[std::size_t(i)];
    for (int i = 0; i < count; ++i) {
        out[std::size_t(i) * std::size_t(stride)] = Value(sum * scale);
        sum += padded[std::size_t(i + 2 * radius + 1)] - padded[std::size_t(i)];
    }
}

// One box blur of `radius` down the columns of a plane, a row at a time: the running sums
// of all columns move down together, so the plane is read in the order it is stored.
template <typename Value>
void boxColumns(const std::vector<Value>& in, std::vector<Value>& out, int width, int height,
                int radius)
{
    const auto row = [&](int y) {
        return in.data() + std::size_t(std::clamp(y, 0, height - 1)) * std::size_t(width);
    };
    std::vector<double> sums(std::size_t(width), 0.0);
    for (int y = -radius; y <= radius; ++y) {
        const Value* line = row(y);
        for (int x = 0; x < width; ++x)
            sums[std::size_t(x)] += double(line[x]);
    }
    const double scale = 1.0 / (2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        Value* target = out.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            target[x] = Value(sums[std::size_t(x)] * scale);
        const Value* entering = row(y + radius + 1);
        const Value* leaving = row(y - radius);
        for (int x = 0; x < width; ++x)
            sums[std::size_t(x)] += double(entering[x]) - double(leaving[x]);
    }
}

// A plane of `width` x `height` values blurred in place as a Gaussian of `sigma`.
template <typename Value>
void blurPlane(std::vector<Value>& plane, int width, int height, double sigma)
{
    if (sigma <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<Value> scratch(plane.size());
    std::vector<double> padded;
    for (const int box : boxesFor(sigma)) {
        const int radius = (box - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(width);
            boxLine(plane.data() + row, scratch.data() + row, width, 1, radius, padded);
        }
        boxColumns(scratch, plane, width, height, radius);
    }
}

} // namespace

QImage measuredSlide(const QImage& slidePicture)
{
    if (slidePicture.isNull())
        return {};
    const QImage rgb = asRgb32(slidePicture);
    if (rgb.width() == kMeasuredWidth)
        return rgb;
    const int height =
        std::max(1, int(std::lround(double(kMeasuredWidth) * rgb.height() / rgb.width())));
    return rgb.scaled(kMeasuredWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

namespace {

// Counts luminances into steps as they come, never holding them.
class StepCounter
{
public:
    StepCounter()
        : m_counts(kLuminanceSteps + 1, 0)
    {}
    void add(float luminance)
    {
        ++m_counts[std::size_t(std::clamp(int(luminance * kLuminanceSteps), 0, kLuminanceSteps))];
    }
    std::vector<std::uint64_t> cumulative()
    {
        std::uint64_t sum = 0;
        for (std::uint64_t& count : m_counts)
            count = sum += count;
        return std::move(m_counts);
    }

private:
    std::vector<std::uint64_t> m_counts;
};

// The step a luminance falls in, as the counter steps them.
int stepOf(double luminance)
{
    return int(std::floor(luminance * kLuminanceSteps));
}

} // namespace

Backdrop Backdrop::of(const QImage& slide, const QRectF& frame)
{
    const QImage rgb = asRgb32(slide);
    const PixelSpan span = spanOf(frame, rgb.width(), rgb.height());
    StepCounter counter;
    for (int y = span.top; y < span.bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = span.left; x < span.right; ++x)
            counter.add(luminanceOf(line[x]));
    }
    Backdrop backdrop;
    backdrop.m_atOrBelow = counter.cumulative();
    return backdrop;
}

Backdrop Backdrop::through(const QImage& slide, const QRectF& frame, QRgb panel, double opacity)
{
    const QImage rgb = asRgb32(slide);
    const PixelSpan span = spanOf(frame, rgb.width(), rgb.height());
    const LinearLight& linear = linearLight();
    const double a = std::clamp(opacity, 0.0, 1.0);
    // Each channel's composite over every value under it, weighted into luminance at once.
    std::array<std::array<float, 256>, 3> weighted{};
    const std::array<double, 3> over{qRed(panel) * a, qGreen(panel) * a, qBlue(panel) * a};
    const std::array<float, 3> weights{0.2126f, 0.7152f, 0.0722f};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        for (int under = 0; under < 256; ++under)
            weighted[channel][std::size_t(under)] =
                weights[channel] * linear(over[channel] + under * (1 - a));
    }
    StepCounter counter;
    for (int y = span.top; y < span.bottom; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = span.left; x < span.right; ++x) {
            const QRgb under = line[x];
            counter.add(weighted[0][std::size_t(qRed(under))] +
                        weighted[1][std::size_t(qGreen(under))] +
                        weighted[2][std::size_t(qBlue(under))]);
        }
    }
    Backdrop backdrop;
    backdrop.m_atOrBelow = counter.cumulative();
    return backdrop;
}

Backdrop Backdrop::ofLuminances(std::vector<float> luminances)
{
    StepCounter counter;
    for (const float luminance : luminances)
        counter.add(luminance);
    Backdrop backdrop;
    backdrop.m_atOrBelow = counter.cumulative();
    return backdrop;
}

double Backdrop::readableShare(QRgb text) const
{
    const std::uint64_t total = count();
    if (total == 0)
        return 1.0;
    // Against text of luminance T, a pixel of luminance P reaches 4.5:1 when it is dark
    // enough, P <= (T + 0.05) / 4.5 - 0.05, or light enough, P >= 4.5 (T + 0.05) - 0.05.
    const double t = relativeLuminance(text);
    const double darkEnough = (t + 0.05) / kTextContrast - 0.05;
    const double lightEnough = kTextContrast * (t + 0.05) - 0.05;
    // A step counts wholly on the readable side only where its every luminance does.
    const int lastDark = stepOf(darkEnough) - 1;
    const int firstLight = stepOf(lightEnough) + 1;
    const auto atOrBelow = [this](int step) -> std::uint64_t {
        if (step < 0)
            return 0;
        return m_atOrBelow[std::size_t(std::min(step, kLuminanceSteps))];
    };
    const std::uint64_t dark = atOrBelow(lastDark);
    const std::uint64_t light = total - atOrBelow(firstLight - 1);
    return std::min(1.0, double(dark + light) / double(total));
}

double Backdrop::percentile(double share) const
{
    const std::uint64_t total = count();
    if (total == 0)
        return 0.0;
    const auto wanted = std::uint64_t(std::ceil(std::clamp(share, 0.0, 1.0) * double(total)));
    const auto step = std::lower_bound(m_atOrBelow.begin(), m_atOrBelow.end(),
                                       std::max<std::uint64_t>(wanted, 1));
    return double(step - m_atOrBelow.begin()) / kLuminanceSteps;
}

double lightnessFromLuminance(double luminance)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double y = std::clamp(luminance, 0.0, 1.0);
    return y > epsilon ? 116.0 * std::cbrt(y) - 16.0 : kappa * y;
}

double luminanceFromLightness(double lightness)
{
    constexpr double kappa = 24389.0 / 27.0;
    const double l = std::clamp(lightness, 0.0, 100.0);
    if (l > 8.0) {
        const double f = (l + 16.0) / 116.0;
        return f * f * f;
    }
    return l / kappa;
}

double busyness(const QImage& measured, const QRectF& frame)
{
    const QImage rgb = asRgb32(measured);
    const PixelSpan span = spanOf(frame, rgb.width(), rgb.height());
    if (span.empty())
        return 0.0;
    // The blur reaches three sigmas beyond the frame, as far as the slide goes.
    const int reach = int(std::ceil(3 * kBusySigma));
    const int left = std::max(0, span.left - reach),
              right = std::min(rgb.width(), span.right + reach);
    const int top = std::max(0, span.top - reach),
              bottom = std::min(rgb.height(), span.bottom + reach);
    const int width = right - left, height = bottom - top;
    // L* by table over the luminance steps.
    static const std::vector<float> lightness = [] {
        std::vector<float> table(kLuminanceSteps + 1);
        for (int i = 0; i <= kLuminanceSteps; ++i)
            table[std::size_t(i)] = float(lightnessFromLuminance(double(i) / kLuminanceSteps));
        return table;
    }();
    std::vector<float> plane(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(top + y));
        for (int x = 0; x < width; ++x) {
            const float luminance = luminanceOf(line[left + x]);
            plane[std::size_t(y) * std::size_t(width) + std::size_t(x)] = lightness[std::size_t(
                std::clamp(int(luminance * kLuminanceSteps), 0, kLuminanceSteps))];
        }
    }
    std::vector<float> smooth = plane;
    blurPlane(smooth, width, height, kBusySigma);
    double sum = 0;
    std::int64_t count = 0;
    for (int y = span.top; y < span.bottom; ++y) {
        for (int x = span.left; x < span.right; ++x) {
            const std::size_t at =
                std::size_t(y - top) * std::size_t(width) + std::size_t(x - left);
            const double difference = double(plane[at]) - double(smooth[at]);
            sum += difference * difference;
            ++count;
        }
    }
    return std::sqrt(sum / double(count));
}

QImage blurred(const QImage& picture, double sigma)
{
    // A wide blur leaves nothing finer than a few of its sigmas: worked on a copy a quarter
    // (or half) the size and scaled back, it looks the same and costs a sixteenth.
    const int reduction = sigma >= 16 ? 4 : sigma >= 8 ? 2 : 1;
    if (reduction > 1 && picture.width() >= 64 * reduction && picture.height() >= 64 * reduction) {
        const QImage small =
            asRgb32(picture).scaled(picture.width() / reduction, picture.height() / reduction,
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return blurred(small, sigma / reduction)
            .scaled(picture.width(), picture.height(), Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage result = asRgb32(picture).copy();
    const int width = result.width(), height = result.height();
    if (result.isNull() || sigma <= 0)
        return result;
    std::array<std::vector<float>, 3> planes;
    for (auto& plane : planes)
        plane.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(result.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            planes[0][at] = float(qRed(line[x]));
            planes[1][at] = float(qGreen(line[x]));
            planes[2][at] = float(qBlue(line[x]));
        }
    }
    for (auto& plane : planes)
        blurPlane(plane, width, height, sigma);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const auto channel = [&](int i) {
                return std::clamp(int(planes[std::size_t(i)][at] + 0.5f), 0, 255);
            };
            line[x] = qRgb(channel(0), channel(1), channel(2));
        }
    }
    return result;
}

} // namespace vellomark::theme
