#pragma once

namespace vellomark::procedure {

// Identity texts of the window's four trapped procedures, as their failure reports print
// them: the window arms each procedure's trap with its own.
inline constexpr char16_t FormLoad[] = u"in Quillary2021/08/31.Form1.Form_Load ";
inline constexpr char16_t PushButton1Click[] = u"in Quillary2021/08/31.Form1.PushButton1_Click ";
inline constexpr char16_t Picture1MouseDown[] = u"in Quillary2021/08/31.Form1.picture1_MouseDown ";
inline constexpr char16_t Picture1MouseMove[] = u"in Quillary2021/08/31.Form1.picture1_MouseMove ";

} // namespace vellomark::procedure
