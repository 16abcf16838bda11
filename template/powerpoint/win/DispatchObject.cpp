#include "template/powerpoint/win/DispatchObject.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <climits>
#include <cstdio>
#include <memory>
#include <objbase.h>
#include <oleauto.h>
#include <utility>
#include <vector>
#include <windows.h>

namespace vellomark::powerpoint {

namespace {

using presentation::AutomationError;

// Owns one reference to a COM interface.
template <typename T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(const ComPtr& other)
        : m_pointer(other.m_pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept
        : m_pointer(std::exchange(other.m_pointer, nullptr))
    {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ComPtr() { reset(); }

    // Takes a reference of its own to a pointer that someone else holds.
    static ComPtr share(T* pointer)
    {
        if (pointer)
            pointer->AddRef();
        ComPtr result;
        result.m_pointer = pointer;
        return result;
    }

    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // For an out parameter that hands over a reference.
    void** put()
    {
        reset();
        return reinterpret_cast<void**>(&m_pointer);
    }

    void reset()
    {
        if (m_pointer)
            std::exchange(m_pointer, nullptr)->Release();
    }

private:
    T* m_pointer = nullptr;
};

// Owns one VARIANT (and so the BSTR or interface it may hold).
class ComVariant
{
public:
    ComVariant() { VariantInit(&m_variant); }
    ComVariant(const ComVariant&) = delete;
    ComVariant& operator=(const ComVariant&) = delete;
    ~ComVariant() { VariantClear(&m_variant); }

    VARIANT* get() { return &m_variant; }

private:
    VARIANT m_variant;
};

// Owns the argument array of one Invoke call.
class ComArguments
{
public:
    explicit ComArguments(std::size_t count)
        : m_items(count)
    {
        for (VARIANTARG& item : m_items)
            VariantInit(&item);
    }
    ComArguments(const ComArguments&) = delete;
    ComArguments& operator=(const ComArguments&) = delete;
    ~ComArguments()
    {
        for (VARIANTARG& item : m_items)
            VariantClear(&item);
    }

    VARIANTARG& operator[](std::size_t index) { return m_items[index]; }
    VARIANTARG* data() { return m_items.empty() ? nullptr : m_items.data(); }
    UINT size() const { return static_cast<UINT>(m_items.size()); }

private:
    std::vector<VARIANTARG> m_items;
};

// Owns what a server reports about a failure through Invoke's EXCEPINFO.
class ComException
{
public:
    ComException() = default;
    ComException(const ComException&) = delete;
    ComException& operator=(const ComException&) = delete;
    ~ComException()
    {
        SysFreeString(m_info.bstrSource);
        SysFreeString(m_info.bstrDescription);
        SysFreeString(m_info.bstrHelpFile);
    }

    EXCEPINFO* get() { return &m_info; }

    // Servers may leave the fields to be filled in only when someone asks.
    void complete()
    {
        if (auto fillIn = std::exchange(m_info.pfnDeferredFillIn, nullptr))
            fillIn(&m_info);
    }

    std::wstring_view description() const
    {
        if (!m_info.bstrDescription)
            return {};
        return {m_info.bstrDescription, SysStringLen(m_info.bstrDescription)};
    }

    // The failure's own code where the server gave one.
    HRESULT code(HRESULT fallback) const { return m_info.scode != 0 ? m_info.scode : fallback; }

private:
    EXCEPINFO m_info{};
};

struct LocalBuffer
{
    void operator()(wchar_t* buffer) const { LocalFree(buffer); }
};

std::string systemMessage(HRESULT code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalBuffer> owner(buffer);
    if (length == 0 || !buffer)
        return "Automation error"; // what Visual Basic says when the system has no text either
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.remove_suffix(1);
    return win::toUtf8(text);
}

// "<what went wrong> (<which member>, 0x80020009)": the description first, as the person
// reads it in the failure report; the member and the code for whoever gets the screenshot.
std::string failureText(std::string_view description, std::string_view what, HRESULT code)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    std::string text(description.empty() ? systemMessage(code) : std::string(description));
    text += " (";
    text += what;
    text += ", ";
    text += hex;
    text += ')';
    return text;
}

// Keeps COM initialised on the creating thread for as long as objects from it live.
// Qt's GUI thread on Windows has OLE initialised already (a single-threaded apartment):
// then CoInitializeEx answers S_FALSE, which still counts and wants its CoUninitialize.
// RPC_E_CHANGED_MODE means the thread joined the multithreaded apartment before us: COM
// works there too, and that initialisation is not ours to undo.
class ComApartment
{
public:
    ComApartment()
    {
        const HRESULT result =
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (SUCCEEDED(result))
            m_initialised = true;
        else if (result != RPC_E_CHANGED_MODE)
            throw AutomationError(failureText({}, "CoInitializeEx", result));
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment()
    {
        if (m_initialised)
            CoUninitialize();
    }

private:
    bool m_initialised = false;
};

class DispatchObject final : public AutomationObject
{
public:
    DispatchObject(std::shared_ptr<ComApartment> apartment, ComPtr<IDispatch> dispatch,
                   std::string path)
        : m_apartment(std::move(apartment))
        , m_dispatch(std::move(dispatch))
        , m_path(std::move(path))
    {}

    Variant get(std::string_view member, std::vector<Variant> args) override
    {
        return invoke(member, DISPATCH_PROPERTYGET, args, Result::Wanted);
    }

    // A method called for its result: Visual Basic sets both flags for `x = o.Member(...)`,
    // which also reaches members that the type library declares as properties.
    Variant call(std::string_view member, std::vector<Variant> args) override
    {
        return invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, Result::Wanted);
    }

    void callWithoutResult(std::string_view member, std::vector<Variant> args) override
    {
        invoke(member, DISPATCH_METHOD, args, Result::NotWanted);
    }

    // A property put passes its value as the one named argument DISPID_PROPERTYPUT; an
    // object is assigned by reference (Visual Basic's Set).
    void put(std::string_view member, Variant value) override
    {
        putIndexed(member, {}, std::move(value));
    }

    // The value goes last, so that it is the first of Invoke's arguments, the one that the
    // named argument DISPID_PROPERTYPUT names; the index arguments go before it in order.
    void putIndexed(std::string_view member, std::vector<Variant> index, Variant value) override
    {
        const WORD flags =
            value.type() == Variant::Type::Object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
        index.push_back(std::move(value));
        invoke(member, flags, index, Result::NotWanted);
    }

    IDispatch* dispatch() const { return m_dispatch.get(); }

private:
    enum class Result
    {
        Wanted,
        NotWanted
    };

    Variant invoke(std::string_view member, WORD flags, const std::vector<Variant>& args,
                   Result result);
    DISPID memberId(std::string_view member, const std::string& what);
    void toVariant(const Variant& value, VARIANTARG& out, const std::string& what) const;
    Variant fromVariant(VARIANT& value, const std::string& what) const;

    // Declared first so that it goes last, after the interface has been released.
    std::shared_ptr<ComApartment> m_apartment;
    ComPtr<IDispatch> m_dispatch;
    // How this object was reached, from the program identifier on: for failure texts.
    std::string m_path;
};

// A server that has ended or crashed answers every later call like this: each report of
// it after the first only follows from that one.
[[noreturn]] void throwCallFailure(const std::string& text, HRESULT code)
{
    if (code == RPC_E_DISCONNECTED || code == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
        code == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) || code == CO_E_OBJNOTCONNECTED)
        throw presentation::ApplicationGone(text);
    throw AutomationError(text);
}

DISPID DispatchObject::memberId(std::string_view member, const std::string& what)
{
    std::wstring name = win::toUtf16(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = m_dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result))
        throwCallFailure(failureText({}, what, result), result);
    return id;
}

Variant DispatchObject::invoke(std::string_view member, WORD flags,
                               const std::vector<Variant>& args, Result result)
{
    const std::string what = m_path + '.' + std::string(member);
    const DISPID id = memberId(member, what);

    // Invoke takes the arguments last to first.
    ComArguments arguments(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        toVariant(args[i], arguments[args.size() - 1 - i], what);

    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{arguments.data(), nullptr, arguments.size(), 0};
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }

    ComVariant value;
    ComException exception;
    UINT argumentError = 0;
    const HRESULT status = m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                              result == Result::Wanted ? value.get() : nullptr,
                                              exception.get(), &argumentError);
    if (status == DISP_E_EXCEPTION) {
        exception.complete();
        throw AutomationError(
            failureText(win::toUtf8(exception.description()), what, exception.code(status)));
    }
    if (FAILED(status)) {
        std::string where = what;
        if ((status == DISP_E_TYPEMISMATCH || status == DISP_E_PARAMNOTFOUND) &&
            argumentError < arguments.size())
            where += ", argument " + std::to_string(arguments.size() - argumentError);
        throwCallFailure(failureText({}, where, status), status);
    }
    if (result == Result::NotWanted)
        return {};
    return fromVariant(*value.get(), what);
}

void DispatchObject::toVariant(const Variant& value, VARIANTARG& out, const std::string& what) const
{
    switch (value.type()) {
    case Variant::Type::Empty:
        return;
    case Variant::Type::Missing:
        V_VT(&out) = VT_ERROR;
        V_ERROR(&out) = DISP_E_PARAMNOTFOUND;
        return;
    case Variant::Type::Bool:
        V_VT(&out) = VT_BOOL;
        V_BOOL(&out) = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    case Variant::Type::Int16:
        V_VT(&out) = VT_I2;
        V_I2(&out) = static_cast<SHORT>(value.toInt32());
        return;
    case Variant::Type::Int32:
        V_VT(&out) = VT_I4;
        V_I4(&out) = value.toInt32();
        return;
    case Variant::Type::Float:
        V_VT(&out) = VT_R4;
        V_R4(&out) = value.toFloat();
        return;
    case Variant::Type::Double:
        V_VT(&out) = VT_R8;
        V_R8(&out) = value.toDouble();
        return;
    case Variant::Type::String: {
        const std::wstring text = win::toUtf16(value.toString());
        BSTR string = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!string)
            throw AutomationError(failureText({}, what, E_OUTOFMEMORY));
        V_VT(&out) = VT_BSTR;
        V_BSTR(&out) = string;
        return;
    }
    case Variant::Type::Object: {
        const auto object = std::dynamic_pointer_cast<DispatchObject>(value.toObject());
        if (!object)
            throw AutomationError("An object of another automation server cannot be passed (" +
                                  what + ")");
        V_VT(&out) = VT_DISPATCH;
        V_DISPATCH(&out) = object->dispatch();
        V_DISPATCH(&out)->AddRef(); // the argument array's own reference
        return;
    }
    }
}

Variant DispatchObject::fromVariant(VARIANT& value, const std::string& what) const
{
    ComVariant direct;
    if (V_VT(&value) & VT_BYREF) {
        const HRESULT copied = VariantCopyInd(direct.get(), &value);
        if (FAILED(copied))
            throw AutomationError(failureText({}, what, copied));
    }
    VARIANT& v = (V_VT(&value) & VT_BYREF) ? *direct.get() : value;

    switch (V_VT(&v)) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_ERROR:
        return MissingArgument{};
    case VT_BOOL:
        return V_BOOL(&v) != VARIANT_FALSE;
    case VT_I1:
        return static_cast<std::int32_t>(V_I1(&v));
    case VT_UI1:
        return static_cast<std::int32_t>(V_UI1(&v));
    case VT_I2:
        return static_cast<std::int16_t>(V_I2(&v));
    case VT_UI2:
        return static_cast<std::int32_t>(V_UI2(&v));
    case VT_I4:
        return static_cast<std::int32_t>(V_I4(&v));
    case VT_INT:
        return static_cast<std::int32_t>(V_INT(&v));
    case VT_R4:
        return V_R4(&v);
    case VT_R8:
        return V_R8(&v);
    case VT_BSTR:
        return win::toUtf8({V_BSTR(&v), SysStringLen(V_BSTR(&v))});
    case VT_DISPATCH:
        if (!V_DISPATCH(&v))
            return {};
        return std::make_shared<DispatchObject>(m_apartment,
                                                ComPtr<IDispatch>::share(V_DISPATCH(&v)), what);
    case VT_UNKNOWN: {
        ComPtr<IDispatch> dispatch;
        if (!V_UNKNOWN(&v))
            return {};
        const HRESULT queried = V_UNKNOWN(&v)->QueryInterface(IID_IDispatch, dispatch.put());
        if (FAILED(queried))
            throw AutomationError(failureText({}, what, queried));
        return std::make_shared<DispatchObject>(m_apartment, std::move(dispatch), what);
    }
    default:
        throw AutomationError("The automation server returned a value of type " +
                              std::to_string(V_VT(&v)) + ", which this program does not read (" +
                              what + ")");
    }
}

class ComAutomationFactory final : public AutomationFactory
{
public:
    std::shared_ptr<AutomationObject> createObject(std::string_view programId) override
    {
        auto apartment = std::make_shared<ComApartment>();
        const std::string what = "creating \"" + std::string(programId) + '"';

        const std::wstring name = win::toUtf16(programId);
        CLSID classId{};
        HRESULT result = CLSIDFromProgID(name.c_str(), &classId);
        if (FAILED(result))
            throw AutomationError(failureText({}, what, result));

        ComPtr<IDispatch> dispatch;
        result =
            CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, dispatch.put());
        if (FAILED(result))
            throw AutomationError(failureText({}, what, result));
        return std::make_shared<DispatchObject>(std::move(apartment), std::move(dispatch),
                                                std::string(programId));
    }
};

} // namespace

std::shared_ptr<AutomationFactory> makeComAutomationFactory()
{
    return std::make_shared<ComAutomationFactory>();
}

std::shared_ptr<AutomationObject> wrapDispatch(IDispatch* dispatch, std::string name)
{
    if (!dispatch)
        throw AutomationError("No object to wrap (" + name + ')');
    return std::make_shared<DispatchObject>(std::make_shared<ComApartment>(),
                                            ComPtr<IDispatch>::share(dispatch), std::move(name));
}

namespace win {

std::wstring toUtf16(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        throw AutomationError("Text too long for automation");
    const int size = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        throw AutomationError("Text is not valid UTF-8: \"" + std::string(utf8) + '"');
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, text.data(), length);
    return text;
}

std::string toUtf8(std::wstring_view utf16)
{
    if (utf16.empty() || utf16.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

} // namespace win

} // namespace vellomark::powerpoint
