// A stand-in for PowerPoint's automation server, for trying Vellomark's PowerPoint
// presenter where PowerPoint is not installed (a Wine prefix, a test machine): a COM local
// server registered under the program identifier "PowerPoint.Application" that answers
// every member of every object through one recording IDispatch, and writes each operation
// to a log, one line each, in the form the presenter's Linux test describes them:
//
//     create PowerPoint.Application
//     call PowerPoint.Application.Presentations.Add I4(-1)
//     put PowerPoint.Application.Presentations.Add.PageSetup.SlideWidth R4(720)
//
// An object's path is its owner's path and the member that returned it. Members are
// names mapped to member IDs as clients ask for them, so a member that a later version of
// the presenter uses is recorded without any change here. What a member answers: the
// value the answers file gives for it, else a new object. Strings that name a file (the
// picture that UserPicture is given, which the caller deletes afterwards) are copied
// beside the log as they are when the call arrives.
//
//     PowerPointStandIn /regserver /log LOG [/answers FILE]   registers for this user
//     PowerPointStandIn /unregserver                          removes that registration
//     PowerPointStandIn /log LOG [/answers FILE] -Embedding   as COM starts it
//
// The answers file has one answer a line, "Member TYPE(value)" or "Object.Path.Member
// TYPE(value)" (I2, I4, R4, R8, Bool, String("text"), Empty), and "fail Object.Path.Member
// description" for a member that fails with that description; '#' starts a comment.
//
// Registration goes into HKEY_CURRENT_USER\Software\Classes (no administrator needed),
// and also into HKEY_LOCAL_MACHINE\Software\Classes where COM does not see the user's
// classes (Wine 8 does not merge them into HKEY_CLASSES_ROOT). It takes precedence over an
// installed PowerPoint: meant for test machines and prefixes only.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>
#include <objbase.h>
#include <oleauto.h>
#include <optional>
#include <shellapi.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

// This stand-in's own class; the program identifier is PowerPoint's.
// {6F1C2B9A-4D7E-4E55-9A3B-5E0D7C1F2A61}
constexpr CLSID kClassId = {
    0x6f1c2b9a, 0x4d7e, 0x4e55, {0x9a, 0x3b, 0x5e, 0x0d, 0x7c, 0x1f, 0x2a, 0x61}};
constexpr wchar_t kProgramId[] = L"PowerPoint.Application";
constexpr char kProgramIdUtf8[] = "PowerPoint.Application";
constexpr wchar_t kDescription[] = L"PowerPoint automation stand-in (Vellomark tests)";

// How long the server stays after its last object has gone before it ends, so that a
// client that lets go and at once creates again (a presence check, then the real run)
// reaches the same process rather than one that is shutting down.
constexpr UINT kIdleMilliseconds = 2000;

std::string toUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

std::wstring toUtf16(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), length);
    return result;
}

// Lower case for comparing member names, which automation treats without regard to case.
std::wstring folded(std::wstring_view name)
{
    std::wstring result(name);
    if (!result.empty())
        CharLowerBuffW(result.data(), static_cast<DWORD>(result.size()));
    return result;
}

// A number as the Linux test writes it (Qt's QString::number: %g with six digits).
std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// ---- answers ---------------------------------------------------------------------------

struct Answer
{
    VARTYPE type = VT_EMPTY;
    LONG integer = 0;
    double real = 0;
    std::wstring text;
};

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// "I4(-1)", "R4(720)", "String(\"Title 1\")", "Bool(true)", "Empty".
std::optional<Answer> parseValue(std::string_view text)
{
    text = trimmed(text);
    Answer answer;
    if (text == "Empty")
        return answer;
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || text.back() != ')')
        return std::nullopt;
    const std::string_view type = text.substr(0, open);
    const std::string value(text.substr(open + 1, text.size() - open - 2));
    char* end = nullptr;
    if (type == "I2" || type == "I4") {
        answer.type = type == "I2" ? VT_I2 : VT_I4;
        answer.integer = std::strtol(value.c_str(), &end, 0);
    } else if (type == "R4" || type == "R8") {
        answer.type = type == "R4" ? VT_R4 : VT_R8;
        answer.real = std::strtod(value.c_str(), &end);
    } else if (type == "Bool" && (value == "true" || value == "false")) {
        answer.type = VT_BOOL;
        answer.integer = value == "true";
        return answer;
    } else if (type == "String" && value.size() >= 2 && value.front() == '"' &&
               value.back() == '"') {
        answer.type = VT_BSTR;
        answer.text = toUtf16(std::string_view(value).substr(1, value.size() - 2));
        return answer;
    } else {
        return std::nullopt;
    }
    if (value.empty() || !end || *end != '\0')
        return std::nullopt;
    return answer;
}

// ---- the recorder ----------------------------------------------------------------------

// What the whole server shares: the log, the answers, the member names and their IDs, and
// the count of live objects that keeps the process running.
class Recorder
{
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder()
    {
        if (m_log != INVALID_HANDLE_VALUE)
            CloseHandle(m_log);
    }

    bool open(const std::wstring& logPath, const std::wstring& answersPath, std::string& error)
    {
        m_logPath = logPath;
        m_log = CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_log == INVALID_HANDLE_VALUE) {
            error = "cannot open the log " + toUtf8(logPath);
            return false;
        }
        return answersPath.empty() || readAnswers(answersPath, error);
    }

    // A member's ID, given out on first sight; names differing only in case share one.
    DISPID memberId(std::wstring_view name)
    {
        const std::wstring key = folded(name);
        const auto found = m_ids.find(key);
        if (found != m_ids.end())
            return found->second;
        const DISPID id = static_cast<DISPID>(m_names.size()) + 1;
        m_ids.emplace(key, id);
        m_names.emplace_back(toUtf8(name));
        return id;
    }

    // A named argument's ID within its member. Parameter names get IDs from 1000 on, so
    // that they never pass for a member.
    DISPID parameterId(std::wstring_view name) { return memberId(name) + 1000; }

    const std::string* memberName(DISPID id) const
    {
        if (id >= 1 && id <= static_cast<DISPID>(m_names.size()))
            return &m_names[static_cast<std::size_t>(id - 1)];
        if (id > 1000 && id <= 1000 + static_cast<DISPID>(m_names.size()))
            return &m_names[static_cast<std::size_t>(id - 1001)];
        return nullptr;
    }

    const Answer* answer(const std::string& path, const std::string& member) const
    {
        if (const auto found = m_answers.find(folded(toUtf16(path + '.' + member)));
            found != m_answers.end())
            return &found->second;
        if (const auto found = m_answers.find(folded(toUtf16(member))); found != m_answers.end())
            return &found->second;
        return nullptr;
    }

    const std::wstring* failure(const std::string& path, const std::string& member) const
    {
        const auto found = m_failures.find(folded(toUtf16(path + '.' + member)));
        return found == m_failures.end() ? nullptr : &found->second;
    }

    void write(const std::string& line)
    {
        const std::string text = line + '\n';
        DWORD written = 0;
        WriteFile(m_log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // Copies a file that a string argument names, as it is now, into LOG.files/ and notes
    // it in LOG.files/index.txt, a line each: "COPY BYTES ORIGINAL".
    void keepFile(const std::wstring& path)
    {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return;
        const std::wstring directory = m_logPath + L".files";
        CreateDirectoryW(directory.c_str(), nullptr);
        std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
        // Each server process numbers from 1; its process ID keeps the copies apart.
        const std::wstring copy = std::to_wstring(GetCurrentProcessId()) + L'-' +
                                  std::to_wstring(++m_filesKept) + L'-' + name;
        const std::wstring copyPath = directory + L'\\' + copy;
        if (!CopyFileW(path.c_str(), copyPath.c_str(), FALSE))
            return;
        WIN32_FILE_ATTRIBUTE_DATA data{};
        GetFileAttributesExW(copyPath.c_str(), GetFileExInfoStandard, &data);
        const unsigned long long bytes =
            (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        const std::wstring index = directory + L"\\index.txt";
        const HANDLE file =
            CreateFileW(index.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return;
        const std::string line =
            toUtf8(copy) + ' ' + std::to_string(bytes) + ' ' + toUtf8(path) + '\n';
        DWORD written = 0;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
    }

    void objectCreated() { ++m_objects; }
    void objectReleased()
    {
        if (--m_objects == 0)
            SetTimer(nullptr, 0, kIdleMilliseconds, nullptr);
    }
    long objects() const { return m_objects; }

private:
    bool readAnswers(const std::wstring& path, std::string& error)
    {
        FILE* file = _wfopen(path.c_str(), L"rb");
        if (!file) {
            error = "cannot read the answers " + toUtf8(path);
            return false;
        }
        char buffer[4096];
        int lineNumber = 0;
        while (std::fgets(buffer, sizeof buffer, file)) {
            ++lineNumber;
            const std::string_view line = trimmed(buffer);
            if (line.empty() || line.front() == '#')
                continue;
            const std::size_t space = line.find(' ');
            if (space == std::string_view::npos) {
                error = "answers line " + std::to_string(lineNumber) + ": no value";
                break;
            }
            if (line.substr(0, space) == "fail") {
                const std::string_view rest = trimmed(line.substr(space + 1));
                const std::size_t gap = rest.find(' ');
                m_failures[folded(toUtf16(rest.substr(0, gap)))] =
                    gap == std::string_view::npos ? L"" : toUtf16(trimmed(rest.substr(gap + 1)));
                continue;
            }
            const std::optional<Answer> value = parseValue(line.substr(space + 1));
            if (!value) {
                error = "answers line " + std::to_string(lineNumber) +
                        ": not a value: " + std::string(line.substr(space + 1));
                break;
            }
            m_answers[folded(toUtf16(line.substr(0, space)))] = *value;
        }
        std::fclose(file);
        return error.empty();
    }

    std::wstring m_logPath;
    HANDLE m_log = INVALID_HANDLE_VALUE;
    std::map<std::wstring, DISPID> m_ids;
    std::vector<std::string> m_names;
    std::map<std::wstring, Answer> m_answers;
    std::map<std::wstring, std::wstring> m_failures;
    long m_objects = 0;
    int m_filesKept = 0;
};

Recorder recorder;

// ---- describing what arrives -----------------------------------------------------------

std::string describe(const VARIANT& given)
{
    const VARIANT* value = &given;
    VARIANT direct;
    VariantInit(&direct);
    if (V_VT(value) & VT_BYREF) {
        if (FAILED(VariantCopyInd(&direct, const_cast<VARIANT*>(value))))
            return "ByRef";
        value = &direct;
    }
    std::string text;
    switch (V_VT(value)) {
    case VT_EMPTY:
        text = "Empty";
        break;
    case VT_ERROR:
        text = V_ERROR(value) == DISP_E_PARAMNOTFOUND
                   ? std::string("Missing")
                   : "Error(" + std::to_string(V_ERROR(value)) + ')';
        break;
    case VT_BOOL:
        text = V_BOOL(value) != VARIANT_FALSE ? "Bool(true)" : "Bool(false)";
        break;
    case VT_I2:
        text = "I2(" + std::to_string(V_I2(value)) + ')';
        break;
    case VT_I4:
        text = "I4(" + std::to_string(V_I4(value)) + ')';
        break;
    case VT_R4:
        text = "R4(" + number(V_R4(value)) + ')';
        break;
    case VT_R8:
        text = "R8(" + number(V_R8(value)) + ')';
        break;
    case VT_BSTR:
        text = "String(\"" + toUtf8({V_BSTR(value), SysStringLen(V_BSTR(value))}) + "\")";
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        text = "Object";
        break;
    default:
        text = "VT" + std::to_string(V_VT(value));
        break;
    }
    VariantClear(&direct);
    return text;
}

void keepNamedFile(const VARIANT& value)
{
    if (V_VT(&value) == VT_BSTR && V_BSTR(&value) && SysStringLen(V_BSTR(&value)) > 0)
        recorder.keepFile({V_BSTR(&value), SysStringLen(V_BSTR(&value))});
    else if (V_VT(&value) == (VT_BSTR | VT_BYREF) && V_BSTRREF(&value) && *V_BSTRREF(&value))
        recorder.keepFile({*V_BSTRREF(&value), SysStringLen(*V_BSTRREF(&value))});
}

HRESULT fail(EXCEPINFO* exception, const std::wstring& description)
{
    if (exception) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(kProgramId);
        exception->bstrDescription = SysAllocString(description.c_str());
        exception->scode = DISP_E_EXCEPTION;
    }
    return DISP_E_EXCEPTION;
}

// ---- the objects -----------------------------------------------------------------------

class RecordingObject final : public IDispatch
{
public:
    explicit RecordingObject(std::string path)
        : m_path(std::move(path))
    {
        recorder.objectCreated();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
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
        if (left == 0) {
            delete this;
            recorder.objectReleased();
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }

    // The first name is the member, the others its named parameters.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override
    {
        if (!names || !ids)
            return E_POINTER;
        for (UINT i = 0; i < count; ++i) {
            const std::wstring_view name(names[i]);
            ids[i] = i == 0 ? recorder.memberId(name) : recorder.parameterId(name);
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT*) override
    {
        const std::string* member = recorder.memberName(id);
        if (!member || id > 1000)
            return DISP_E_MEMBERNOTFOUND;
        const UINT count = params ? params->cArgs : 0;
        const UINT named = params ? params->cNamedArgs : 0;
        if (named > count)
            return E_INVALIDARG;

        const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        std::string line;
        if (put)
            line = "put";
        else if (flags == DISPATCH_PROPERTYGET)
            line = "get";
        else if (flags == DISPATCH_METHOD)
            line = "call-without-result";
        else
            line = "call";
        line += ' ' + m_path + '.' + *member;

        // Invoke has the named arguments first, then the positional ones last to first.
        for (UINT i = count; i > named; --i) {
            line += ' ' + describe(params->rgvarg[i - 1]);
            keepNamedFile(params->rgvarg[i - 1]);
        }
        for (UINT i = 0; i < named; ++i) {
            const DISPID argumentId = params->rgdispidNamedArgs[i];
            if (argumentId == DISPID_PROPERTYPUT)
                continue;
            const std::string* name = recorder.memberName(argumentId);
            line += ' ' + (name ? *name : std::to_string(argumentId)) +
                    ":=" + describe(params->rgvarg[i]);
            keepNamedFile(params->rgvarg[i]);
        }
        // A put's value goes last, as the Linux test writes it.
        for (UINT i = 0; i < named; ++i) {
            if (params->rgdispidNamedArgs[i] == DISPID_PROPERTYPUT)
                line += ' ' + describe(params->rgvarg[i]);
        }
        recorder.write(line);

        if (const std::wstring* description = recorder.failure(m_path, *member))
            return fail(exception, *description);
        if (put || !result)
            return S_OK;

        VariantInit(result);
        const Answer* answer = recorder.answer(m_path, *member);
        if (!answer) {
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = new RecordingObject(m_path + '.' + *member);
            return S_OK;
        }
        V_VT(result) = answer->type;
        switch (answer->type) {
        case VT_I2:
            V_I2(result) = static_cast<SHORT>(answer->integer);
            break;
        case VT_I4:
            V_I4(result) = answer->integer;
            break;
        case VT_R4:
            V_R4(result) = static_cast<float>(answer->real);
            break;
        case VT_R8:
            V_R8(result) = answer->real;
            break;
        case VT_BOOL:
            V_BOOL(result) = answer->integer ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_BSTR:
            V_BSTR(result) =
                SysAllocStringLen(answer->text.data(), static_cast<UINT>(answer->text.size()));
            break;
        default:
            break;
        }
        return S_OK;
    }

private:
    ~RecordingObject() = default;

    std::string m_path;
    ULONG m_references = 1;
};

class ApplicationFactory final : public IClassFactory
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the process.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        recorder.write(std::string("create ") + kProgramIdUtf8);
        RecordingObject* application = new RecordingObject(kProgramIdUtf8);
        const HRESULT result = application->QueryInterface(iid, object);
        application->Release();
        return result;
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        if (lock)
            recorder.objectCreated();
        else
            recorder.objectReleased();
        return S_OK;
    }
};

// ---- registration ----------------------------------------------------------------------

std::wstring classIdText()
{
    wchar_t text[64];
    StringFromGUID2(kClassId, text, 64);
    return text;
}

bool setValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG result =
        RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

std::wstring quoted(const std::wstring& text)
{
    return L'"' + text + L'"';
}

std::wstring fullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
    return length > 0 && length < MAX_PATH * 4 ? std::wstring(buffer, length) : path;
}

bool registerIn(HKEY root, const std::wstring& command)
{
    const std::wstring classes = L"Software\\Classes\\";
    const std::wstring classKey = classes + L"CLSID\\" + classIdText();
    return setValue(root, classes + kProgramId, nullptr, kDescription) &&
           setValue(root, classes + kProgramId + L"\\CLSID", nullptr, classIdText()) &&
           setValue(root, classKey, nullptr, kDescription) &&
           setValue(root, classKey + L"\\ProgID", nullptr, kProgramId) &&
           setValue(root, classKey + L"\\LocalServer32", nullptr, command);
}

// True when COM finds this server under PowerPoint's program identifier, started with
// this command line.
bool reachable(const std::wstring& command)
{
    CLSID found{};
    if (FAILED(CLSIDFromProgID(kProgramId, &found)) || !IsEqualCLSID(found, kClassId))
        return false;
    wchar_t seen[MAX_PATH * 8] = {};
    DWORD size = sizeof seen;
    return RegGetValueW(HKEY_CLASSES_ROOT,
                        (L"CLSID\\" + classIdText() + L"\\LocalServer32").c_str(), nullptr,
                        RRF_RT_REG_SZ, nullptr, seen, &size) == ERROR_SUCCESS &&
           command == seen;
}

// For this user; where the system does not merge the user's classes into
// HKEY_CLASSES_ROOT (Wine), for the machine as well.
bool registerServer(const std::wstring& log, const std::wstring& answers)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4)
        return false;
    std::wstring command = quoted(self) + L" /log " + quoted(fullPath(log));
    if (!answers.empty())
        command += L" /answers " + quoted(fullPath(answers));

    if (!registerIn(HKEY_CURRENT_USER, command))
        return false;
    return reachable(command) || (registerIn(HKEY_LOCAL_MACHINE, command) && reachable(command));
}

bool unregisterIn(HKEY root)
{
    const std::wstring classes = L"Software\\Classes\\";
    const auto gone = [](LONG result) {
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    };
    // PowerPoint's own registration, where there is one, is not ours to remove.
    wchar_t classId[64] = {};
    DWORD size = sizeof classId;
    const LONG read = RegGetValueW(root, (classes + kProgramId + L"\\CLSID").c_str(), nullptr,
                                   RRF_RT_REG_SZ, nullptr, classId, &size);
    bool removed = true;
    if (read == ERROR_SUCCESS && classIdText() == classId)
        removed = gone(RegDeleteTreeW(root, (classes + kProgramId).c_str()));
    return gone(RegDeleteTreeW(root, (classes + L"CLSID\\" + classIdText()).c_str())) && removed;
}

bool unregisterServer()
{
    const bool user = unregisterIn(HKEY_CURRENT_USER);
    // The machine's classes are only written where the user's are not seen (Wine); where
    // they cannot be changed, they were not written either.
    HKEY machine = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes", 0, KEY_ALL_ACCESS, &machine) !=
        ERROR_SUCCESS)
        return user;
    RegCloseKey(machine);
    return unregisterIn(HKEY_LOCAL_MACHINE) && user;
}

// ---- the server ------------------------------------------------------------------------

void report(const std::string& text)
{
    const std::string line = "PowerPointStandIn: " + text + '\n';
    DWORD written = 0;
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error && error != INVALID_HANDLE_VALUE)
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    OutputDebugStringA(line.c_str());
}

int serve()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        report("CoInitializeEx failed");
        return 1;
    }
    static ApplicationFactory factory;
    DWORD cookie = 0;
    const HRESULT registered =
        CoRegisterClassObject(kClassId, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(registered)) {
        report("CoRegisterClassObject failed");
        CoUninitialize();
        return 1;
    }
    // Started by COM, a client is about to create an object; without one for this long the
    // server ends as when its last object goes.
    SetTimer(nullptr, 0, kIdleMilliseconds * 5, nullptr);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            KillTimer(nullptr, message.wParam);
            if (recorder.objects() == 0)
                break;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoRevokeClassObject(cookie);
    CoUninitialize();
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 2;
    bool registering = false;
    bool unregistering = false;
    bool embedding = false;
    std::wstring log;
    std::wstring answers;
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = folded(argv[i]);
        if (argument == L"/regserver" || argument == L"-regserver")
            registering = true;
        else if (argument == L"/unregserver" || argument == L"-unregserver")
            unregistering = true;
        else if (argument == L"-embedding" || argument == L"/embedding")
            embedding = true;
        else if ((argument == L"/log" || argument == L"-log") && i + 1 < argc)
            log = argv[++i];
        else if ((argument == L"/answers" || argument == L"-answers") && i + 1 < argc)
            answers = argv[++i];
        else {
            report("unknown argument: " + toUtf8(argv[i]));
            return 2;
        }
    }
    LocalFree(argv);

    if (unregistering) {
        if (!unregisterServer()) {
            report("could not remove the registration");
            return 1;
        }
        return 0;
    }
    if (log.empty()) {
        report("usage: PowerPointStandIn /regserver /log LOG [/answers FILE] | /unregserver");
        return 2;
    }
    if (registering) {
        // CLSIDFromProgID, to see whether COM finds the registration.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        std::string error;
        if (!answers.empty() && !Recorder().open(fullPath(log), fullPath(answers), error)) {
            report(error);
            return 1;
        }
        if (!registerServer(log, answers)) {
            report("could not register");
            return 1;
        }
        return 0;
    }
    if (!embedding) {
        report("not started by COM (-Embedding missing)");
        return 2;
    }
    std::string error;
    if (!recorder.open(log, answers, error)) {
        report(error);
        return 1;
    }
    return serve();
}
