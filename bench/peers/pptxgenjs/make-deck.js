// The peer's way of doing Vellomark's job: a two-slide deck, 4:3 or 16:9 (13.333 x 7.5 in),
// a title slide and a title-and-content slide, with the picture behind both (through a
// slide master).
//   node make-deck.js PICTURE.jpg OUT.pptx [4:3|16:9]
const PptxGenJS = require("pptxgenjs");

const [, , picture, out, shape = "4:3"] = process.argv;
if (!picture || !out || !["4:3", "16:9"].includes(shape)) {
    console.error("usage: node make-deck.js PICTURE.jpg OUT.pptx [4:3|16:9]");
    process.exit(2);
}

const wide = shape === "16:9";
const width = wide ? 13.333 : 10;
const deck = new PptxGenJS();
deck.layout = wide ? "LAYOUT_WIDE" : "LAYOUT_4x3";
deck.defineSlideMaster({
    title: "BACKGROUND",
    background: { path: picture },
    objects: [
        { placeholder: { options: { name: "title", type: "title", x: 0.05 * width, y: 0.3, w: 0.9 * width, h: 1.25 }, text: "" } },
        { placeholder: { options: { name: "body", type: "body", x: 0.05 * width, y: 1.75, w: 0.9 * width, h: 4.95 }, text: "" } },
    ],
});
deck.addSlide({ masterName: "BACKGROUND" }).addText("", { placeholder: "title" });
deck.addSlide({ masterName: "BACKGROUND" }).addText("", { placeholder: "body" });
deck.writeFile({ fileName: out }).catch((error) => {
    console.error(error);
    process.exit(1);
});
