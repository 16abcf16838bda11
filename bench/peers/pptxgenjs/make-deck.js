// The peer's way of doing Vellomark's job: a two-slide deck, 4:3 or 16:9 (13.333 x 7.5 in),
// a title slide and a title-and-content slide, with the picture behind both (through a
// slide master).
//   node make-deck.js PICTURE.jpg OUT.pptx [4:3|16:9] [per-layout]
// With per-layout, each slide has a layout of its own, as Vellomark's template has (a title
// layout with a centred title and a subtitle, and a title-and-content layout), and
// pptxgenjs stores the picture once for each.
const PptxGenJS = require("pptxgenjs");

const [, , picture, out, shape = "4:3", layouts = "one"] = process.argv;
if (!picture || !out || !["4:3", "16:9"].includes(shape) || !["one", "per-layout"].includes(layouts)) {
    console.error("usage: node make-deck.js PICTURE.jpg OUT.pptx [4:3|16:9] [per-layout]");
    process.exit(2);
}

const wide = shape === "16:9";
const width = wide ? 13.333 : 10;
const deck = new PptxGenJS();
deck.layout = wide ? "LAYOUT_WIDE" : "LAYOUT_4x3";
const placeholder = (name, type, x, y, w, h) => ({
    placeholder: { options: { name, type, x: x * width, y, w: w * width, h }, text: "" },
});
const content = [placeholder("title", "title", 0.05, 0.3, 0.9, 1.25),
                 placeholder("body", "body", 0.05, 1.75, 0.9, 4.95)];
deck.defineSlideMaster({ title: "BACKGROUND", background: { path: picture }, objects: content });
let titleMaster = "BACKGROUND";
let titlePlaceholder = "title";
if (layouts === "per-layout") {
    titleMaster = "TITLE";
    titlePlaceholder = "centred";
    deck.defineSlideMaster({
        title: "TITLE",
        background: { path: picture },
        objects: [placeholder("centred", "title", 0.075, 2.33, 0.85, 1.61),
                  placeholder("subtitle", "body", 0.15, 4.25, 0.7, 1.92)],
    });
}
deck.addSlide({ masterName: titleMaster }).addText("", { placeholder: titlePlaceholder });
deck.addSlide({ masterName: "BACKGROUND" }).addText("", { placeholder: "body" });
deck.writeFile({ fileName: out }).catch((error) => {
    console.error(error);
    process.exit(1);
});
