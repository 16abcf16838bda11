#pragma once

#include <QString>

namespace vellomark {

// The product's name: the window's caption and the source of the application title.
inline constexpr char16_t kProductName[] = u"Vellomark";

// The title rule: cut the text at its last blank, again and again, until it is 40
// characters or shorter; at least one cut is made. A text with no blank left to cut at
// stays as it is.
QString applicationTitleFrom(const QString& productName);

// The application title: the caption of every message box that has none of its own.
QString applicationTitle();

// Sets the application title from the product name by the title rule.
void SetApplicationTitle();

} // namespace vellomark
