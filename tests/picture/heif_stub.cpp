// A library under libheif's name that has none of its functions, as an older or a
// different libheif would lack some: tst_heifmissing loads it in place of libheif.

extern "C" const char* heif_get_version()
{
    return "0.0 (Vellomark's test stand-in)";
}
