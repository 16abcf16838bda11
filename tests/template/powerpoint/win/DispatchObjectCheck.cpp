// Checks the COM side of the PowerPoint presenter against a scripted IDispatch: what
// crosses IDispatch::Invoke (flags, arguments in their order and automation types, the
// named argument of a property put, whether a result is asked for), what comes back
// (results, the server's failure descriptions), that every reference is released and that
// COM initialisation stays balanced. A Windows program without Qt: it runs on Windows or
// under Wine; scripts/check-windows-build.sh builds it and runs it where it can.

#include "template/powerpoint/PowerPointPresenter.h"
#include "template/powerpoint/win/DispatchObject.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ole2.h>
#include <oleauto.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace vellomark::powerpoint;
using vellomark::presentation::AutomationError;
namespace pm = vellomark::presentation;

int liveObjects = 0;

using Handler = std::function<HRESULT(DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)>;

// The members the fake objects know, and what was invoked on any of them, in order.
struct Server
{
    std::vector<std::wstring> names; // DISPID n is names[n - 1]
    std::set<std::wstring> unknown;
    std::map<std::wstring, Handler> handlers;
    std::vector<std::wstring> log;
};

std::wstring describe(const VARIANT& value)
{
    std::wostringstream text;
    switch (V_VT(&value)) {
    case VT_EMPTY:
        return L"Empty";
    case VT_ERROR:
        text << L"Error(" << std::hex << static_cast<unsigned long>(V_ERROR(&value)) << L')';
        break;
    case VT_BOOL:
        text << L"Bool(" << V_BOOL(&value) << L')';
        break;
    case VT_I2:
        text << L"I2(" << V_I2(&value) << L')';
        break;
    case VT_I4:
        text << L"I4(" << V_I4(&value) << L')';
        break;
    case VT_R4:
        text << L"R4(" << V_R4(&value) << L')';
        break;
    case VT_R8:
        text << L"R8(" << V_R8(&value) << L')';
        break;
    case VT_BSTR:
        text << L"BSTR(" << std::wstring_view(V_BSTR(&value), SysStringLen(V_BSTR(&value))) << L')';
        break;
    case VT_DISPATCH:
        return L"Dispatch";
    default:
        text << L"VT(" << V_VT(&value) << L')';
    }
    return text.str();
}

// COM objects go by Release, never by a delete through the interface: IDispatch has no
// virtual destructor and needs none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Answers every member it is asked for: a handler where the server has one, else a new
// object when a result is wanted. Logs "Member flags [arguments as in rgvarg] [named
// DISPIDs] result|none".
class FakeDispatch final : public IDispatch
{
public:
    explicit FakeDispatch(Server& server)
        : m_server(server)
    {
        ++liveObjects;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override
    {
        for (UINT i = 0; i < count; ++i) {
            const std::wstring name = names[i];
            if (m_server.unknown.count(name)) {
                ids[i] = DISPID_UNKNOWN;
                return DISP_E_UNKNOWNNAME;
            }
            std::size_t index = 0;
            while (index < m_server.names.size() && m_server.names[index] != name)
                ++index;
            if (index == m_server.names.size())
                m_server.names.push_back(name);
            ids[i] = static_cast<DISPID>(index + 1);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override
    {
        const std::wstring& member = m_server.names.at(static_cast<std::size_t>(id - 1));
        std::wostringstream line;
        line << member << L' ' << flags << L" [";
        for (UINT i = 0; i < params->cArgs; ++i)
            line << (i ? L" " : L"") << describe(params->rgvarg[i]);
        line << L"] [";
        for (UINT i = 0; i < params->cNamedArgs; ++i)
            line << (i ? L" " : L"") << params->rgdispidNamedArgs[i];
        line << L"] " << (result ? L"result" : L"none");
        m_server.log.push_back(line.str());

        const auto handler = m_server.handlers.find(member);
        if (handler != m_server.handlers.end())
            return handler->second(params, result, exception, argumentError);
        if (result) {
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = new FakeDispatch(m_server);
        }
        return S_OK;
    }

private:
    ~FakeDispatch() { --liveObjects; }

    Server& m_server;
    ULONG m_references = 1;
};

#pragma GCC diagnostic pop

std::shared_ptr<AutomationObject> newObject(Server& server, std::string name)
{
    auto* fake = new FakeDispatch(server);
    auto object = wrapDispatch(fake, std::move(name));
    fake->Release();
    return object;
}

class FakeFactory final : public AutomationFactory
{
public:
    explicit FakeFactory(Server& server)
        : m_server(server)
    {}
    std::shared_ptr<AutomationObject> createObject(std::string_view programId) override
    {
        return newObject(m_server, std::string(programId));
    }

private:
    Server& m_server;
};

std::string utf8(std::wstring_view text)
{
    return win::toUtf8(text);
}

// A failure the way servers report one through EXCEPINFO.
Handler throwing(const wchar_t* description, HRESULT code)
{
    return [=](DISPPARAMS*, VARIANT*, EXCEPINFO* exception, UINT*) {
        exception->bstrSource = SysAllocString(L"Fake server");
        exception->bstrDescription = SysAllocString(description);
        exception->scode = code;
        return DISP_E_EXCEPTION;
    };
}

HRESULT STDAPICALLTYPE fillInLater(EXCEPINFO* exception)
{
    exception->bstrDescription = SysAllocString(L"Filled in when asked");
    exception->scode = E_FAIL;
    return S_OK;
}

Handler returning(VARIANT value)
{
    return [=](DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) mutable {
        return result ? VariantCopy(result, &value) : S_OK;
    };
}

std::string failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AutomationError& e) {
        return e.what();
    }
    return "(no failure)";
}

// A thread that joined the multithreaded apartment uses an object; afterwards it must
// still be in it (CoInitializeEx answers S_FALSE), not left uninitialised by the wrapper.
DWORD WINAPI useFromMultithreadedApartment(void* afterwards)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        Server server;
        newObject(server, "Root")->get("Child");
    }
    *static_cast<HRESULT*>(afterwards) = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
    CoUninitialize();
    return 0;
}

// Each check returns what went wrong, or nothing.
struct Check
{
    const char* name;
    std::function<std::string()> run;
};

std::string expectLog(const Server& server, const std::vector<std::wstring>& expected)
{
    if (server.log == expected)
        return {};
    std::string text = "operations differ:\n";
    for (std::size_t i = 0; i < std::max(server.log.size(), expected.size()); ++i) {
        const std::wstring actual = i < server.log.size() ? server.log[i] : L"(none)";
        const std::wstring wanted = i < expected.size() ? expected[i] : L"(none)";
        text += (actual == wanted ? "    " : "  ! ") + utf8(actual);
        if (actual != wanted)
            text += "\n    expected " + utf8(wanted);
        text += '\n';
    }
    return text;
}

std::string expectContains(const std::string& text, const std::vector<std::string>& parts)
{
    for (const std::string& part : parts) {
        if (text.find(part) == std::string::npos)
            return "\"" + text + "\" lacks \"" + part + '"';
    }
    return {};
}

const std::vector<Check> checks = {
    {"arguments go last to first, each in its own type",
     [] {
         Server server;
         auto object = newObject(server, "Root");
         object->call("Method", {std::int32_t{1}, std::int16_t{2}, "three", 4.5f, 5.0, true,
                                 MissingArgument{}});
         return expectLog(server, {L"Method 3 [Error(80020004) Bool(-1) R8(5) R4(4.5) "
                                   L"BSTR(three) I2(2) I4(1)] [] result"});
     }},
    {"get, call, call without result and put use their own flags",
     [] {
         Server server;
         auto object = newObject(server, "Root");
         object->get("Property");
         object->call("Method");
         object->callWithoutResult("Sub", {std::int32_t{7}});
         object->put("Transparency", 0.0f);
         object->put("Target", newObject(server, "Other"));
         return expectLog(server, {L"Property 2 [] [] result", L"Method 3 [] [] result",
                                   L"Sub 1 [I4(7)] [] none", L"Transparency 4 [R4(0)] [-3] none",
                                   L"Target 8 [Dispatch] [-3] none"});
     }},
    {"an indexed put passes its value first, named as the put's, then the index",
     [] {
         Server server;
         newObject(server, "Root")->putIndexed("Item", {std::int32_t{1}}, 0.25f);
         return expectLog(server, {L"Item 4 [R4(0.25) I4(1)] [-3] none"});
     }},
    {"a string arrives as the same text in UTF-16",
     [] {
         Server server;
         newObject(server, "Root")
             ->callWithoutResult("UserPicture",
                                 {"C:\\Temp\\\u00e9t\u00e9 \U0001F642\\picture.bmp"});
         return expectLog(server, {L"UserPicture 1 [BSTR(C:\\Temp\\\u00e9t\u00e9 "
                                   L"\U0001F642\\picture.bmp)] [] none"});
     }},
    {"results come back in their own types",
     [] {
         Server server;
         VARIANT value;
         VariantInit(&value);
         V_VT(&value) = VT_I4;
         V_I4(&value) = -1;
         server.handlers[L"Int"] = returning(value);
         V_VT(&value) = VT_BOOL;
         V_BOOL(&value) = VARIANT_TRUE;
         server.handlers[L"Flag"] = returning(value);
         V_VT(&value) = VT_R4;
         V_R4(&value) = 0.5f;
         server.handlers[L"Single"] = returning(value);
         V_VT(&value) = VT_EMPTY;
         server.handlers[L"Nothing"] = returning(value);
         BSTR text = SysAllocString(L"Fl\u00e4che \U0001F642");
         V_VT(&value) = VT_BSTR;
         V_BSTR(&value) = text;
         server.handlers[L"Text"] = returning(value);

         auto object = newObject(server, "Root");
         std::string wrong;
         if (object->get("Int") != Variant(std::int32_t{-1}))
             wrong += " Int";
         if (object->get("Flag") != Variant(true))
             wrong += " Flag";
         if (object->get("Single") != Variant(0.5f))
             wrong += " Single";
         if (object->get("Nothing").type() != Variant::Type::Empty)
             wrong += " Nothing";
         if (object->get("Text") != Variant("Fl\u00e4che \U0001F642"))
             wrong += " Text";
         object->get("Child").toObject()->put("Visible", std::int32_t{-1});
         SysFreeString(text);
         return wrong.empty() ? wrong : "wrong results:" + wrong;
     }},
    {"the server's description, the member and the code make the failure text",
     [] {
         Server server;
         server.handlers[L"UserPicture"] =
             throwing(L"The picture could not be read.", static_cast<HRESULT>(0x80048240));
         auto fill = newObject(server, "PowerPoint.Application")->get("Fill").toObject();
         return expectContains(failureOf([&] { fill->callWithoutResult("UserPicture", {"x"}); }),
                               {"The picture could not be read.",
                                "PowerPoint.Application.Fill.UserPicture", "0x80048240"});
     }},
    {"a description left for later is asked for",
     [] {
         Server server;
         server.handlers[L"Add"] = [](DISPPARAMS*, VARIANT*, EXCEPINFO* exception, UINT*) {
             exception->pfnDeferredFillIn = &fillInLater;
             return DISP_E_EXCEPTION;
         };
         auto object = newObject(server, "Root");
         return expectContains(failureOf([&] { object->call("Add"); }),
                               {"Filled in when asked", "Root.Add", "0x80004005"});
     }},
    {"a failure without description has the system's text for its code",
     [] {
         Server server;
         server.handlers[L"Visible"] = [](DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
             return E_ACCESSDENIED;
         };
         auto object = newObject(server, "Root");
         const std::string text = failureOf([&] { object->put("Visible", std::int32_t{-1}); });
         if (text.rfind(" (Root.Visible, 0x80070005)") == std::string::npos ||
             text.rfind(" (", 0) == 0)
             return "\"" + text + "\" is not \"<system text> (Root.Visible, 0x80070005)\"";
         return std::string();
     }},
    {"a type mismatch names the argument, counted from the left",
     [] {
         Server server;
         server.handlers[L"Add"] = [](DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT* argumentError) {
             *argumentError = 0; // rgvarg[0]: the last argument
             return DISP_E_TYPEMISMATCH;
         };
         auto object = newObject(server, "Root");
         return expectContains(failureOf([&] {
                                   object->call("Add", {std::int32_t{1}, std::int32_t{2}, "x"});
                               }),
                               {"Root.Add, argument 3", "0x80020005"});
     }},
    {"an unknown member fails with its name",
     [] {
         Server server;
         server.unknown.insert(L"Nonexistent");
         auto object = newObject(server, "Root");
         return expectContains(failureOf([&] { object->get("Nonexistent"); }),
                               {"Root.Nonexistent", "0x80020006"});
     }},
    {"an unknown program identifier fails to be created",
     [] {
         return expectContains(
             failureOf([] { makeComAutomationFactory()->createObject("Vellomark.NoSuchProgram"); }),
             {"creating \"Vellomark.NoSuchProgram\"", "0x800401F3"});
     }},
    {"the presenter's operations as PowerPoint receives them",
     [] {
         Server server;
         VARIANT yes;
         VariantInit(&yes);
         V_VT(&yes) = VT_I4;
         V_I4(&yes) = -1;
         server.handlers[L"HasTitleMaster"] = returning(yes);
         auto presenter = makePowerPointPresenter(std::make_shared<FakeFactory>(server));
         auto application = presenter->createApplication();
         auto presentation = application->presentations()->add(pm::msoTrue);
         presentation->slides()->add(1, pm::ppLayoutText);
         application->setVisible(pm::msoTrue);
         if (application->activePresentation()->hasTitleMaster() != -1)
             return std::string("HasTitleMaster did not read -1");
         auto fill = presentation->titleMaster()->background()->fill();
         fill->setVisible(pm::msoTrue);
         fill->foreColor()->setRGB(pm::rgbWhite);
         fill->backColor()->setSchemeColor(pm::ppAccent1);
         fill->setTransparency(pm::opaque);
         fill->userPicture("C:\\Temp\\vellomark-\u00e4.bmp");
         auto range = presentation->slides()->range();
         range->setFollowMasterBackground(pm::msoTrue);
         range->setDisplayMasterShapes(pm::msoTrue);
         return expectLog(server,
                          {
                              L"Presentations 2 [] [] result",
                              L"Add 3 [I4(-1)] [] result",
                              L"Slides 2 [] [] result",
                              L"Add 1 [I4(2) I4(1)] [] none",
                              L"Visible 4 [I4(-1)] [-3] none",
                              L"ActivePresentation 2 [] [] result",
                              L"HasTitleMaster 2 [] [] result",
                              L"TitleMaster 2 [] [] result",
                              L"Background 2 [] [] result",
                              L"Fill 2 [] [] result",
                              L"Visible 4 [I4(-1)] [-3] none",
                              L"ForeColor 2 [] [] result",
                              L"RGB 4 [I4(16777215)] [-3] none",
                              L"BackColor 2 [] [] result",
                              L"SchemeColor 4 [I4(6)] [-3] none",
                              L"Transparency 4 [R4(0)] [-3] none",
                              L"UserPicture 1 [BSTR(C:\\Temp\\vellomark-\u00e4.bmp)] [] none",
                              L"Slides 2 [] [] result",
                              L"Range 3 [] [] result",
                              L"FollowMasterBackground 4 [I4(-1)] [-3] none",
                              L"DisplayMasterShapes 4 [I4(-1)] [-3] none",
                          });
     }},
    // Run after the others: whatever they obtained has been dropped by now.
    {"every reference is released",
     [] {
         return liveObjects == 0 ? std::string()
                                 : std::to_string(liveObjects) + " fake object(s) still held";
     }},
    {"a thread in the multithreaded apartment keeps its COM",
     [] {
         HRESULT after = E_FAIL;
         HANDLE thread =
             CreateThread(nullptr, 0, &useFromMultithreadedApartment, &after, 0, nullptr);
         WaitForSingleObject(thread, INFINITE);
         CloseHandle(thread);
         return after == S_FALSE ? std::string() : "the thread's own COM initialisation was undone";
     }},
};

} // namespace

int main()
{
    // As Qt's GUI thread on Windows: OLE is initialised before any of this runs.
    if (FAILED(OleInitialize(nullptr))) {
        std::puts("OleInitialize failed");
        return 1;
    }

    int passed = 0;
    int failed = 0;
    for (const Check& check : checks) {
        std::string problem;
        try {
            problem = check.run();
        } catch (const std::exception& e) {
            problem = std::string("unexpected failure: ") + e.what();
        }
        std::printf("%s  %s\n", problem.empty() ? "PASS" : "FAIL", check.name);
        if (!problem.empty())
            std::printf("      %s\n", problem.c_str());
        ++(problem.empty() ? passed : failed);
    }

    // Every initialisation made along the way was undone again: with OLE's own let go,
    // COM is no longer initialised on this thread.
    OleUninitialize();
    const HRESULT fresh = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool balanced = fresh == S_OK;
    if (SUCCEEDED(fresh))
        CoUninitialize();
    std::printf("%s  COM initialisation on the GUI thread is balanced\n",
                balanced ? "PASS" : "FAIL");
    ++(balanced ? passed : failed);

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
