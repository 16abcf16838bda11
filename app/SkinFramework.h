#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vellomark {

// The skin engine as the window drives it: through its automation interface, by member
// number. Members used: 2 load (skin file, ini section), 1 options (bit 1: skin the
// window's controls), 5 apply to dialogs, 10 apply to windows opened later, 3 apply
// to a window (its handle).
class SkinEngine
{
public:
    enum class Call
    {
        Method,
        PropertyGet,
        PropertyPut
    };

    virtual ~SkinEngine() = default;
    virtual QVariant invoke(int member, Call call, const QVariantList& arguments) = 0;
};

// Member numbers of the skin engine.
namespace skin {
inline constexpr int Options = 1;
inline constexpr int LoadSkin = 2;
inline constexpr int ApplyWindow = 3;
inline constexpr int ApplyToDialogs = 5;
inline constexpr int ApplyToNewWindows = 10;
inline constexpr int OptionSkinControls = 1;
} // namespace skin

// The program's skin engine: a skin file is a Qt style sheet (UTF-8 text).
class SkinFramework final : public SkinEngine
{
public:
    QVariant invoke(int member, Call call, const QVariantList& arguments) override;

    const QString& styleSheet() const { return m_styleSheet; }

private:
    void loadSkin(const QString& path);
    void applyWindow(qint32 handle);

    QString m_styleSheet;
    QString m_path;
    qint32 m_options = 0;
    bool m_applyToDialogs = false;
    bool m_applyToNewWindows = false;
};

} // namespace vellomark
