/*
 * Tests the clipboard functions against the real Windows clipboard, with raw helpers that put and
 * read CF_TEXT blocks so that reading and writing are checked apart. Two tests serve as child
 * processes, started from this same program with a filter on their name: one holds the clipboard
 * open, the other offers a text and ends. In an ordinary run both skip themselves.
 */
#include "runtime/clipboard.h"

#include <windows.h>
// After windows.h, which it needs.
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <stdexcept>
#include <string>

#include "runtime/grid_clipboard.h"
#include "runtime/win32/clipboard_check.h"
#include "runtime/win32/clipboard_data_object.h"
#include "runtime/win32/text_encoding.h"
#include "tests/export_example.h"
#include "tests/support/win32_clipboard_text.h"
#include "tests/win32/clipboard_helpers.h"
#include "tool/clipboard_export.h"

namespace {

using namespace clipboard_helpers;
using namespace test_support;
using namespace std::string_literals;
using namespace std::string_view_literals;

// Longer than any block Windows can allocate; never read, since the allocation fails first.
std::string_view Enormous() {
    // Static, so that the pointer in the returned view stays valid; just this one byte exists
    // behind the claimed length of 2 to the power 62.
    static const char byte = 'x';
    return std::string_view(&byte, size_t{1} << 62);
}

// The suite and test name must match kHolderTest, which ClipboardHeldByAnotherProcess passes to
// the child as its filter.
TEST(ClipboardHolder, HoldsClipboardOpen) {
    HoldClipboardOpenIfAsked();
}

// OLE must be initialized on the thread that offers data objects, and each successful
// OleInitialize needs its OleUninitialize.
class Clipboard : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

TEST_F(Clipboard, GetTextStopsAtFirstNulInsideBlock) {
    PutRawText("a b\0c d\0"sv);
    EXPECT_EQ(GetClipboardText(), "a b");
}

TEST_F(Clipboard, GetTextOfClipboardWithoutTextIsEmpty) {
    PutRawText(std::nullopt);
    EXPECT_EQ(GetClipboardText(), "");
}

TEST_F(Clipboard, SetTextPlacesTextWithItsNul) {
    PutRawText("old\0"sv);
    ASSERT_TRUE(SetClipboardText("x y\t\xB5\xD8\n"));
    EXPECT_EQ(ReadRawText(), "x y\t\xB5\xD8\n\0"s);
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_EQ(ReadRawText(), "\0"s);
}

// Here the old text is gone although the call fails, unlike with OfferClipboardText, which must
// leave it in place.
TEST_F(Clipboard, SetTextWithoutMemoryLeavesClipboardEmptied) {
    PutRawText("old\0"sv);
    EXPECT_FALSE(SetClipboardText(Enormous()));
    EXPECT_TRUE(Formats().empty());
    ClipboardHeldByAnotherProcess holder;
    EXPECT_TRUE(holder.Holding()) << "the clipboard was left open";
}

TEST_F(Clipboard, HeldOpenByAnotherProcessGivesEmptyTextAndRefusesWrites) {
    PutRawText("a\tb\r\n\0"sv);
    {
        // The inner scope ends the holder before the last check: its destructor signals the
        // release and waits for the child, so that ReadRawText can open the clipboard again.
        ClipboardHeldByAnotherProcess holder;
        ASSERT_TRUE(holder.Holding());
        EXPECT_EQ(GetClipboardText(), "");
        EXPECT_FALSE(SetClipboardText("new"));
    }
    EXPECT_EQ(ReadRawText(), "a\tb\r\n\0"s);
}

TEST_F(Clipboard, OfferedTextRoundTripsThroughOleClipboard) {
    constexpr std::string_view text = "x y\t\xB5\xD8\xC7\xF8\nz";
    OfferClipboardText(text);
    EXPECT_EQ(ReadRawText(), std::string(text) + '\0');
    EXPECT_EQ(GetClipboardText(), text);
    {
        ClipboardHeldByAnotherProcess holder;
        EXPECT_TRUE(holder.Holding()) << "the clipboard was left open";
    }
    // What OLE does when the program ends: the text stays on the clipboard without us.
    ASSERT_EQ(OleFlushClipboard(), S_OK);
    EXPECT_EQ(GetClipboardText(), text);
}

constexpr const char* kOffererVariable = "VARISTEL_OFFER_AND_END";

// The child of the next test: offers the text it is given, as the grid's copy does, and
// ends as the program does.
TEST(ClipboardOfferer, OffersAndEnds) {
    const char* text = std::getenv(kOffererVariable);
    if (!text)
        GTEST_SKIP() << "only the child of the exit test runs this";
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    OfferClipboardText(text);
    // The flush has to come while OLE is still initialized, since the text must stay on the
    // clipboard when this process is gone.
    FlushClipboardAtExit();
    OleUninitialize();
}

TEST_F(Clipboard, OfferedTextOutlivesTheProgramThatOfferedIt) {
    // A different text goes first, so that a child that offered nothing is noticed; its exit code
    // would be 0 even if its test had skipped itself.
    PutRawText("before\0"sv);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(program) + L"\" --gtest_filter=ClipboardOfferer.OffersAndEnds";
    // The child inherits the variable at its creation, so it is removed right after, before this
    // process can start another child.
    SetEnvironmentVariableA(kOffererVariable, "x y\t\xB5\xD8");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessW(program, command.data(), nullptr, nullptr, FALSE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableA(kOffererVariable, nullptr);
    ASSERT_TRUE(started);
    ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    // Starts as a failure, so that a failed query does not pass for exit code 0.
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(ReadRawText(), "x y\t\xB5\xD8\0"s);
}

TEST_F(Clipboard, OfferRefusedByHeldClipboardThrowsSystemText) {
    PutRawText("kept\0"sv);
    {
        ClipboardHeldByAnotherProcess holder;
        ASSERT_TRUE(holder.Holding());
        // Provokes a refusal directly to learn its code, so the expected text follows the system's
        // language.
        HRESULT refusal = OleSetClipboard(nullptr);
        ASSERT_TRUE(FAILED(refusal));
        // The system's text for the code; Wine has none for some codes, and then the code.
        wchar_t buffer[512] = {};
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(refusal), 0, buffer, 512, nullptr);
        std::wstring expected(buffer);
        while (!expected.empty() && iswspace(expected.back()))
            expected.pop_back();
        if (expected.empty()) {
            swprintf(buffer, 512, L"0x%08lX", static_cast<unsigned long>(refusal));
            expected = buffer;
        }
        try {
            OfferClipboardText("new");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(Utf8ToWide(error.what()), expected);
        }
    }
    EXPECT_EQ(ReadRawText(), "kept\0"s);
}

TEST_F(Clipboard, OfferWithoutMemoryThrowsBadAllocAndKeepsClipboard) {
    PutRawText("kept\0"sv);
    EXPECT_THROW(OfferClipboardText(Enormous()), std::bad_alloc);
    EXPECT_EQ(ReadRawText(), "kept\0"s);
    ClipboardHeldByAnotherProcess holder;
    EXPECT_TRUE(holder.Holding()) << "the clipboard was left open";
}

// A plain TEST without the fixture, so OLE is not initialized here and the offer must be refused.
TEST(ClipboardWithoutOle, OfferThrows) {
    EXPECT_THROW(OfferClipboardText("x"), std::runtime_error);
}

TEST_F(Clipboard, DataObjectOffersCfTextInGlobalMemoryOnly) {
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, 4));
    ASSERT_TRUE(block);
    std::memcpy(GlobalLockView(block.Get()).Bytes(), "a b", 4);
    // The object takes over the memory, so block must not be used after the move. The 4 counts the
    // NUL after "a b".
    ComRef<IDataObject> object = MakeTextDataObject(std::move(block), 4);
    ComRef<IEnumFORMATETC> list;
    ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, list.Put()), S_OK);
    FORMATETC formats[4];
    ULONG fetched = 0;
    // Four formats are asked for and one exists, so Next reports S_FALSE with fetched at 1.
    EXPECT_EQ(list->Next(4, formats, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(formats[0].cfFormat, CF_TEXT);
    EXPECT_EQ(formats[0].tymed, DWORD(TYMED_HGLOBAL));

    // This request and the next each differ from the offered format in one field, and the error
    // must tell which: first the format, then the medium.
    FORMATETC unicode = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(object->QueryGetData(&unicode), DV_E_FORMATETC);
    FORMATETC stream = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    EXPECT_EQ(object->QueryGetData(&stream), DV_E_TYMED);

    STGMEDIUM medium{};
    ASSERT_EQ(object->GetData(&formats[0], &medium), S_OK);
    ASSERT_EQ(medium.tymed, DWORD(TYMED_HGLOBAL));
    // GlobalSize may give more than was asked for at allocation, so 4 is a lower bound.
    ASSERT_GE(GlobalSize(medium.hGlobal), 4u);
    EXPECT_EQ(std::string_view(static_cast<const char*>(GlobalLock(medium.hGlobal)), 4), "a b\0"sv);
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
}

TEST_F(Clipboard, ExportLeavesExactlyTheStrippedText) {
    Grid grid;
    export_example::Fill(grid);
    ExportToClipboard(grid);
    EXPECT_EQ(ReadRawText(), std::string(export_example::kStripped).append(1, '\0'));
    // The text and the forms Windows makes of it; OLE's own bookkeeping formats are
    // registered ones.
    for (UINT format : Formats()) {
        EXPECT_TRUE(format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT ||
                    format == CF_LOCALE || format >= 0xC000)
            << "format " << format;
    }
}

}  // namespace
