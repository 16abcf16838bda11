// Checks the PowerPoint stand-in from a client process, through real COM: members it has
// never heard of, index and named arguments, every automation type the presenter passes,
// the answers it was given, a failure it was told to give, and the copy of a file that the
// caller deletes at once. Each case makes one call and names the log line the stand-in must
// write for it; at the end the log is read back and compared line by line.
//
//     StandInProbe --answers      prints the answers file that the stand-in must be given
//     StandInProbe LOG FILE       runs the cases
//
// LOG is the log the stand-in was registered with, FILE a file that the probe deletes.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <cstdio>
#include <functional>
#include <objbase.h>
#include <oleauto.h>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

// The stand-in's answers, which the cases below rely on.
constexpr const char* kAnswers = R"(
HasTitleMaster I4(-1)
SlideWidth R4(960)
Name String("Title 1")
PowerPoint.Application.Presentations.Add.Name String("Presentation1")
Saved Bool(true)
fail PowerPoint.Application.Presentations.Add.SaveAs The file cannot be saved here
)";

const std::string App = "PowerPoint.Application";

std::string toUtf8(const wchar_t* text, int length = -1)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    if (length == -1 && !result.empty())
        result.pop_back();
    return result;
}

// One VARIANT argument, owned.
struct Arg
{
    VARIANT value;
    std::wstring name; // empty: positional

    Arg() { VariantInit(&value); }
    Arg(const Arg& other)
        : name(other.name)
    {
        VariantInit(&value);
        VariantCopy(&value, const_cast<VARIANT*>(&other.value));
    }
    ~Arg() { VariantClear(&value); }
    Arg& operator=(const Arg&) = delete;
};

Arg i2(SHORT v)
{
    Arg a;
    V_VT(&a.value) = VT_I2;
    V_I2(&a.value) = v;
    return a;
}
Arg i4(LONG v)
{
    Arg a;
    V_VT(&a.value) = VT_I4;
    V_I4(&a.value) = v;
    return a;
}
Arg r4(float v)
{
    Arg a;
    V_VT(&a.value) = VT_R4;
    V_R4(&a.value) = v;
    return a;
}
Arg r8(double v)
{
    Arg a;
    V_VT(&a.value) = VT_R8;
    V_R8(&a.value) = v;
    return a;
}
Arg boolean(bool v)
{
    Arg a;
    V_VT(&a.value) = VT_BOOL;
    V_BOOL(&a.value) = v ? VARIANT_TRUE : VARIANT_FALSE;
    return a;
}
Arg text(const wchar_t* v)
{
    Arg a;
    V_VT(&a.value) = VT_BSTR;
    V_BSTR(&a.value) = SysAllocString(v);
    return a;
}
Arg missing()
{
    Arg a;
    V_VT(&a.value) = VT_ERROR;
    V_ERROR(&a.value) = DISP_E_PARAMNOTFOUND;
    return a;
}
Arg currency()
{
    Arg a;
    V_VT(&a.value) = VT_CY;
    V_CY(&a.value).int64 = 12345;
    return a;
}
Arg object(IDispatch* v)
{
    Arg a;
    V_VT(&a.value) = VT_DISPATCH;
    V_DISPATCH(&a.value) = v;
    v->AddRef();
    return a;
}
Arg named(const wchar_t* name, Arg a)
{
    a.name = name;
    return a;
}

struct Outcome
{
    HRESULT status = S_OK;
    VARIANT result;
    std::string description;

    Outcome() { VariantInit(&result); }
    Outcome(const Outcome&) = delete;
    Outcome& operator=(const Outcome&) = delete;
    ~Outcome() { VariantClear(&result); }
};

// Invokes a member as a late-bound client does: names to IDs (the member and its named
// arguments), arguments last to first with the named ones in front, a put's value named
// DISPID_PROPERTYPUT.
void invoke(IDispatch* target, const wchar_t* member, WORD flags, std::vector<Arg> args,
            Outcome& outcome, bool wantResult = true)
{
    std::vector<std::wstring> names{member};
    std::vector<const Arg*> positional;
    std::vector<const Arg*> namedArgs;
    for (const Arg& arg : args) {
        if (arg.name.empty()) {
            positional.push_back(&arg);
        } else {
            namedArgs.push_back(&arg);
            names.push_back(arg.name);
        }
    }
    std::vector<LPOLESTR> namePointers;
    for (std::wstring& name : names)
        namePointers.push_back(name.data());
    std::vector<DISPID> ids(names.size());
    outcome.status =
        target->GetIDsOfNames(IID_NULL, namePointers.data(), static_cast<UINT>(names.size()),
                              LOCALE_USER_DEFAULT, ids.data());
    if (FAILED(outcome.status))
        return;

    const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    std::vector<VARIANTARG> array;
    std::vector<DISPID> namedIds;
    if (put) {
        array.push_back(positional.back()->value);
        positional.pop_back();
        namedIds.push_back(DISPID_PROPERTYPUT);
    } else {
        for (std::size_t i = 0; i < namedArgs.size(); ++i) {
            array.push_back(namedArgs[i]->value);
            namedIds.push_back(ids[i + 1]);
        }
    }
    for (auto arg = positional.rbegin(); arg != positional.rend(); ++arg)
        array.push_back((*arg)->value);

    DISPPARAMS params{array.data(), namedIds.empty() ? nullptr : namedIds.data(),
                      static_cast<UINT>(array.size()), static_cast<UINT>(namedIds.size())};
    EXCEPINFO exception{};
    UINT argumentError = 0;
    outcome.status =
        target->Invoke(ids[0], IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                       wantResult ? &outcome.result : nullptr, &exception, &argumentError);
    if (exception.bstrDescription)
        outcome.description = toUtf8(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

// One case: what it does, the log line it must give, and what it checks of the answer
// (empty when it checks nothing beyond success).
struct Case
{
    std::string name;
    std::function<std::string(IDispatch* application)> run; // "" when all is well
    std::string line;
};

std::string expectSuccess(const Outcome& outcome)
{
    if (FAILED(outcome.status))
        return "failed with 0x" + std::to_string(static_cast<unsigned long>(outcome.status));
    return {};
}

// Gets an object-valued member; the caller releases it.
IDispatch* getObject(IDispatch* owner, const wchar_t* member, std::vector<Arg> args = {})
{
    Outcome outcome;
    invoke(owner, member, DISPATCH_PROPERTYGET, std::move(args), outcome);
    if (FAILED(outcome.status) || V_VT(&outcome.result) != VT_DISPATCH)
        return nullptr;
    IDispatch* object = V_DISPATCH(&outcome.result);
    object->AddRef();
    return object;
}

std::vector<Case> cases(const std::wstring& file)
{
    const std::string fileUtf8 = toUtf8(file.c_str());
    return {
        {"a member never used before, with an index argument",
         [](IDispatch* app) {
             Outcome o;
             invoke(app, L"CustomLayouts", DISPATCH_PROPERTYGET, {i4(3)}, o);
             if (V_VT(&o.result) != VT_DISPATCH)
                 return std::string("no object came back");
             return expectSuccess(o);
         },
         "get " + App + ".CustomLayouts I4(3)"},
        {"objects named after the members that returned them",
         [](IDispatch* app) {
             IDispatch* layout = getObject(app, L"CustomLayouts", {i4(1)});
             IDispatch* background = layout ? getObject(layout, L"Background") : nullptr;
             IDispatch* fill = background ? getObject(background, L"Fill") : nullptr;
             Outcome o;
             if (fill)
                 invoke(fill, L"Visible", DISPATCH_PROPERTYPUT, {i4(-1)}, o, false);
             for (IDispatch* object : {fill, background, layout})
                 if (object)
                     object->Release();
             return fill ? expectSuccess(o) : std::string("no Fill object");
         },
         "get " + App + ".CustomLayouts I4(1)\nget " + App + ".CustomLayouts.Background\nget " +
             App + ".CustomLayouts.Background.Fill\nput " + App +
             ".CustomLayouts.Background.Fill.Visible I4(-1)"},
        {"every argument type, a missing one in the middle",
         [](IDispatch* app) {
             Outcome o;
             invoke(app, L"Everything", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                    {i2(-7), i4(16777215), missing(), r4(0.375f), r8(2.5e-7), boolean(true),
                     boolean(false), text(L"\u00e9t\u00e9 \"quoted\""), object(app), currency()},
                    o);
             return expectSuccess(o);
         },
         "call " + App +
             ".Everything I2(-7) I4(16777215) Missing R4(0.375) R8(2.5e-07) Bool(true) "
             "Bool(false) String(\"\u00e9t\u00e9 \"quoted\"\") Object VT6"},
        {"named arguments after the positional ones",
         [](IDispatch* app) {
             Outcome o;
             invoke(app, L"AddPicture", DISPATCH_METHOD,
                    {text(L"C:\\no such file.png"), named(L"LinkToFile", i4(0)),
                     named(L"Left", r4(12.5f))},
                    o, false);
             return expectSuccess(o);
         },
         "call-without-result " + App +
             ".AddPicture String(\"C:\\no such file.png\") LinkToFile:=I4(0) Left:=R4(12.5)"},
        {"an indexed put: the index first, the value last",
         [](IDispatch* app) {
             Outcome o;
             invoke(app, L"Item", DISPATCH_PROPERTYPUT, {i4(1), r4(0.25f)}, o, false);
             return expectSuccess(o);
         },
         "put " + App + ".Item I4(1) R4(0.25)"},
        {"an object assigned by reference",
         [](IDispatch* app) {
             Outcome o;
             invoke(app, L"Picture", DISPATCH_PROPERTYPUTREF, {object(app)}, o, false);
             return expectSuccess(o);
         },
         "put " + App + ".Picture Object"},
        {"a member in another case keeps its first spelling",
         [](IDispatch* app) {
             Outcome first;
             Outcome second;
             invoke(app, L"Visible", DISPATCH_PROPERTYPUT, {i4(-1)}, first, false);
             invoke(app, L"VISIBLE", DISPATCH_PROPERTYPUT, {i4(0)}, second, false);
             return expectSuccess(first) + expectSuccess(second);
         },
         "put " + App + ".Visible I4(-1)\nput " + App + ".Visible I4(0)"},
        {"answers by member, typed as given",
         [](IDispatch* app) {
             Outcome title;
             Outcome width;
             Outcome saved;
             invoke(app, L"HasTitleMaster", DISPATCH_PROPERTYGET, {}, title);
             invoke(app, L"SlideWidth", DISPATCH_PROPERTYGET, {}, width);
             invoke(app, L"Saved", DISPATCH_PROPERTYGET, {}, saved);
             if (V_VT(&title.result) != VT_I4 || V_I4(&title.result) != -1)
                 return std::string("HasTitleMaster is not I4(-1)");
             if (V_VT(&width.result) != VT_R4 || V_R4(&width.result) != 960.0f)
                 return std::string("SlideWidth is not R4(960)");
             if (V_VT(&saved.result) != VT_BOOL || V_BOOL(&saved.result) != VARIANT_TRUE)
                 return std::string("Saved is not Bool(true)");
             return std::string();
         },
         "get " + App + ".HasTitleMaster\nget " + App + ".SlideWidth\nget " + App + ".Saved"},
        {"an answer for one object path wins over the member's",
         [](IDispatch* app) {
             IDispatch* presentations = getObject(app, L"Presentations");
             Outcome added;
             if (presentations)
                 invoke(presentations, L"Add", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, added);
             IDispatch* presentation =
                 V_VT(&added.result) == VT_DISPATCH ? V_DISPATCH(&added.result) : nullptr;
             Outcome own;
             Outcome general;
             if (presentation)
                 invoke(presentation, L"Name", DISPATCH_PROPERTYGET, {}, own);
             invoke(app, L"Name", DISPATCH_PROPERTYGET, {}, general);
             if (presentations)
                 presentations->Release();
             if (V_VT(&own.result) != VT_BSTR || toUtf8(V_BSTR(&own.result)) != "Presentation1")
                 return std::string("the presentation's Name is not \"Presentation1\"");
             if (V_VT(&general.result) != VT_BSTR || toUtf8(V_BSTR(&general.result)) != "Title 1")
                 return std::string("the application's Name is not \"Title 1\"");
             return std::string();
         },
         "get " + App + ".Presentations\ncall " + App + ".Presentations.Add\nget " + App +
             ".Presentations.Add.Name\nget " + App + ".Name"},
        {"a failure it was told to give, with its description",
         [](IDispatch* app) {
             IDispatch* presentations = getObject(app, L"Presentations");
             Outcome added;
             if (presentations)
                 invoke(presentations, L"Add", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, added);
             Outcome saved;
             if (V_VT(&added.result) == VT_DISPATCH)
                 invoke(V_DISPATCH(&added.result), L"SaveAs", DISPATCH_METHOD,
                        {text(L"C:\\x.pptx")}, saved, false);
             if (presentations)
                 presentations->Release();
             if (saved.status != DISP_E_EXCEPTION)
                 return std::string("SaveAs did not fail with DISP_E_EXCEPTION");
             if (saved.description != "The file cannot be saved here")
                 return "the description is \"" + saved.description + '"';
             return std::string();
         },
         "get " + App + ".Presentations\ncall " + App + ".Presentations.Add\ncall-without-result " +
             App + ".Presentations.Add.SaveAs String(\"C:\\x.pptx\")"},
        {"a file it was given, deleted right after the call",
         [file](IDispatch* app) {
             Outcome o;
             invoke(app, L"UserPicture", DISPATCH_METHOD, {text(file.c_str())}, o, false);
             if (!DeleteFileW(file.c_str()))
                 return std::string("could not delete the file afterwards");
             return expectSuccess(o);
         },
         "call-without-result " + App + ".UserPicture String(\"" + fileUtf8 + "\")"},
    };
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> readLog(const std::wstring& path)
{
    std::vector<std::string> lines;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return lines;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, file)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    std::fclose(file);
    return lines;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"--answers") {
        std::fputs(kAnswers, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: StandInProbe --answers | StandInProbe LOG FILE\n");
        return 2;
    }
    const std::wstring log = argv[1];
    const std::wstring file = argv[2];
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    CLSID classId{};
    IDispatch* application = nullptr;
    if (FAILED(CLSIDFromProgID(L"PowerPoint.Application", &classId)) ||
        FAILED(CoCreateInstance(classId, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&application)))) {
        std::fprintf(stderr, "StandInProbe: PowerPoint.Application cannot be created\n");
        return 1;
    }

    int passed = 0;
    int failed = 0;
    const std::vector<Case> all = cases(file);
    std::vector<std::string> problems(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        problems[i] = all[i].run(application);
    application->Release();
    CoUninitialize();

    // The log: the creation, then each case's lines in order.
    const std::vector<std::string> lines = readLog(log);
    std::size_t at = 0;
    if (lines.empty() || lines[0] != "create " + App) {
        std::printf("FAIL the log does not begin with the creation\n");
        ++failed;
    } else {
        at = 1;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string problem = problems[i];
        for (const std::string& expected : split(all[i].line)) {
            const std::string actual = at < lines.size() ? lines[at] : "(end of log)";
            ++at;
            if (problem.empty() && actual != expected)
                problem = "logged\n    " + actual + "\n  expected\n    " + expected;
        }
        if (problem.empty()) {
            ++passed;
            std::printf("PASS %s\n", all[i].name.c_str());
        } else {
            ++failed;
            std::printf("FAIL %s: %s\n", all[i].name.c_str(), problem.c_str());
        }
    }
    if (at < lines.size()) {
        std::printf("FAIL the log goes on: %s\n", lines[at].c_str());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
