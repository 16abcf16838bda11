#!/bin/sh
# Builds the benchmarks in Release (build-bench/) and runs each, printing the figures the
# targets are judged by. Run it on a quiet machine: other work on the two cores doubles
# wall times. Usage: bench/run-all.sh [rounds]
set -eu
cd "$(dirname "$0")/.."
rounds=${1:-21}
build=build-bench

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLOMARK_BUILD_TESTS=OFF \
    -DVELLOMARK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build"

echo "== Row click to picture shown (target: median <= 16 ms for each of the 78 pictures:"
echo "   1 to 39 with 4:3 slides, 101 to 139 with 16:9), start-up"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_preview"
echo "== Memory after viewing all 39 (target: <= 100 MB)"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_preview" --memory
echo "== Click to template file with the built-in engine (target: median <= 100 ms)"
"$build/bench/bench_builder"
echo "== A person's own picture fitted to the slide, its faces looked for (target: median <= 150 ms"
echo "   for the JPEG, the HEIC within 20 % of libheif's own heif-convert; its thumbnail <= 150 ms)"
"$build/bench/bench_picture"
heic=$(mktemp -d)
"$build/bench/bench_picture" --make-heic "$heic/phone.heic"
python3 - "$heic" "$rounds" <<'PYTHON'
import os, resource, statistics, subprocess, sys, time
folder, rounds = sys.argv[1], int(sys.argv[2])
walls, processors = [], []
for _ in range(rounds):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(["heif-convert", "--quiet", os.path.join(folder, "phone.heic"),
                    os.path.join(folder, "phone.y4m")], check=True, stdout=subprocess.DEVNULL)
    walls.append(time.perf_counter() - start)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    processors.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print(f"floor: heif-convert of the same tiled HEIC to raw YCbCr (y4m): "
      f"{statistics.median(walls) * 1000:.0f} ms, "
      f"{statistics.median(processors) * 1000:.0f} ms of processor time (median of {rounds})")
PYTHON
rm -rf "$heic"
echo "== Design of a picture (the click on a background stays within 100 ms; a photo's treatment within 60 ms)"
"$build/bench/bench_theme"
echo "== Built-in engine parts (target: choosePhotoFormat and photoToTemplate well under 300 ms)"
"$build/bench/builtin/bench_builtin"
echo "== A 24-megapixel high-ISO photograph taken upright to a 16:9 template (target: <= 1.5 MB,"
echo "   peak memory <= 250 MB)"
photo=$(mktemp -d)
"$build/bench/builtin/bench_builtin" --make-photo "$photo/photo.jpg"
for _ in 1 2 3; do
    "$build/bench/builtin/bench_builtin" --export-photo "$photo/photo.jpg" "$photo/photo.potx"
done
echo "== The same photograph: vellomark --export against pptxgenjs (target: ours <= 0.25 x theirs"
echo "   with a layout per slide; where the whole export's floor is above that, within 20 % of"
echo "   the floor), and the photo path against its floor (target: within 20 %)"
for layouts in "" --per-layout; do
    python3 bench/peers/compare-export.py "$build/app/vellomark" "$rounds" --slides 16:9 \
        --photo "$photo/photo.jpg" $layouts
done
echo "== A designed template against the plain one, which holds the picture once (target: at"
echo "   most 1.30 times its size)"
python3 bench/template-size.py "$build/app/vellomark" "$photo/photo.jpg"
rm -rf "$photo"
echo "== vellomark --export against pptxgenjs (target: ours <= 0.3 x theirs), 4:3 and 16:9"
for slides in 4:3 16:9; do
    python3 bench/peers/compare-export.py "$build/app/vellomark" "$rounds" --slides "$slides"
done
echo "== The same with both programs on one processor, on each of the first two in turn"
for processor in 0 1; do
    if [ "$processor" -lt "$(nproc)" ]; then
        python3 bench/peers/compare-export.py "$build/app/vellomark" "$rounds" --processor "$processor"
    fi
done
echo "== LibreOffice presenter against python-uno (target: ours <= theirs)"
bench/libreoffice/run.sh "$build"
if [ -x scripts/long-run.sh ]; then
    echo "== Long run: memory at 50 and 500 template runs"
    scripts/long-run.sh 500
fi
