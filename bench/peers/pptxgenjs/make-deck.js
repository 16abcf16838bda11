// The peer's way of doing Vellomark's job: a two-slide 4:3 deck, a title slide and a
// title-and-content slide, with the picture behind both (through a slide master).
//   node make-deck.js PICTURE.jpg OUT.pptx
const PptxGenJS = require("pptxgenjs");

const [, , picture, out] = process.argv;
if (!picture || !out) {
    console.error("usage: node make-deck.js PICTURE.jpg OUT.pptx");
    process.exit(2);
}

const deck = new PptxGenJS();
deck.layout = "LAYOUT_4x3";
deck.defineSlideMaster({
    title: "BACKGROUND",
    background: { path: picture },
    objects: [
        { placeholder: { options: { name: "title", type: "title", x: 0.5, y: 0.3, w: 9, h: 1.25 }, text: "" } },
        { placeholder: { options: { name: "body", type: "body", x: 0.5, y: 1.75, w: 9, h: 4.95 }, text: "" } },
    ],
});
deck.addSlide({ masterName: "BACKGROUND" }).addText("", { placeholder: "title" });
deck.addSlide({ masterName: "BACKGROUND" }).addText("", { placeholder: "body" });
deck.writeFile({ fileName: out }).catch((error) => {
    console.error(error);
    process.exit(1);
});
