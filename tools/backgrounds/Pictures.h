// One painter per built-in background, in catalogue order.
#pragma once

#include "tools/backgrounds/Paint.h"

namespace bg {

void paintAzureBurst(Canvas& c);
void paintBlueSky(Canvas& c);
// Paints a cream page with thin waves at the top and four shaded ribbons across the bottom.
void paintCrimsonWave(Canvas& c);
void paintBlueKite(Canvas& c);
void paintMeadow(Canvas& c);
void paintBlueTide(Canvas& c);
void paintLilacIce(Canvas& c);
void paintAstronomic(Canvas& c);
// Paints green bands rising to the right, silk lines over them and swooshes in the top right
// corner.
void paintLimeWave(Canvas& c);
void paintIndustry(Canvas& c);
void paintPinkLove(Canvas& c);
void paintSeabreeze(Canvas& c);
void paintOrangeStill(Canvas& c);
void paintHowToSurvive(Canvas& c);
// Paints spectrum stripes up the left edge and along the bottom, turning the corner in quarter
// circles.
void paintShadeOfRainbow(Canvas& c);
// Paints faint staff lines and a fundamental wave with six overtones near the bottom.
void paintHarmonic(Canvas& c);
void paintSkydive(Canvas& c);
void paintPinkButterflies(Canvas& c);
void paintBlueStars(Canvas& c);
void paintCoffeeMemo(Canvas& c);
void paintALuckyChance(Canvas& c);
void paintLoveNote(Canvas& c);
void paintCherishedLove(Canvas& c);
void paintSleepyLoveNote(Canvas& c);
void paintLimeFlowerBurst(Canvas& c);
void paintLifePeace(Canvas& c);
void paintPinkHearts(Canvas& c);
// Paints a diamond lattice, then a row of gems with sparkles along the bottom.
void paintSpringGems(Canvas& c);
void paintHeartNotes(Canvas& c);
void paintBlueButterflies(Canvas& c);
void paintAutumnal(Canvas& c);
void paintSpringDown(Canvas& c);
void paintAllAboard(Canvas& c);
void paintSeaSky(Canvas& c);
void paintFlowerMemo(Canvas& c);
void paintInkBlot(Canvas& c);
void paintManuscript(Canvas& c);
void paintLuckyNote(Canvas& c);
void paintGreenSeal(Canvas& c);

} // namespace bg
