# Settings shared by every target of the project: link vellomark_settings.
add_library(vellomark_settings INTERFACE)

target_compile_features(vellomark_settings INTERFACE cxx_std_20)

# Every include is written from the repository's root: "core/Trap.h".
target_include_directories(vellomark_settings INTERFACE ${PROJECT_SOURCE_DIR})

target_compile_options(vellomark_settings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -pedantic -Wshadow -Wnon-virtual-dtor>)

target_compile_definitions(vellomark_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)

if(VELLOMARK_SANITIZE)
    # A target whose VELLOMARK_NO_VPTR_CHECK property is set keeps every check but the
    # vptr one (see vellomark_use_uno for why).
    target_compile_options(vellomark_settings INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
        $<$<BOOL:$<TARGET_PROPERTY:VELLOMARK_NO_VPTR_CHECK>>:-fno-sanitize=vptr>)
    target_link_options(vellomark_settings INTERFACE -fsanitize=address,undefined)
endif()
