/*
 * Builds and formats the library's exceptions. A ZFatalEx gathers its code, api, rc and system
 * text with a date and time stamp and a list of where-records, and Format lays them out as a
 * report framed by star lines, with or without source positions. ZAssertFailed, behind the ZASSERT
 * macros, echoes the failed assertion to stderr and throws it as a ZInternalEx whose where-record
 * begins with that same position.
 */
#include "pm/pmutil/zexcept.h"

#include <unistd.h>

ZFatalEx::ZFatalEx(const ZErrCode* code, const ZString& api, int rc, const ZString& systemText,
                   const ZString& file, int line, const ZString& text)
    : code_(code),
      api_(api),
      rc_(rc),
      systemText_(systemText),
      version_("1.0"),
      date_(ZDate::Today()),
      time_(ZTime::Now()) {
    // The constructor's position becomes the first where-record; any later ones come from
    // AddWhere.
    AddWhere(file, line, text);
}

ZFatalEx::~ZFatalEx() = default;

void ZFatalEx::AddWhere(const ZString& file, int line, const ZString& text) {
    where_.push_back(ZExInfo{file, line, text});
}

ZString ZFatalEx::Format() const { return Format(true); }

ZString ZFatalEx::FormatForUser() const { return Format(false); }

ZString ZFatalEx::Format(bool sources) const {
    const ZString stars25('*', 25);
    ZString out = "\n" + stars25 + " " + date_.Format("%Y/%m/%d") + " " + time_.Format() + " " +
                  stars25;
    out += "\nERROR [" + ZString(code_ ? code_->name : "") + "] " +
           ZString(code_ ? code_->message : "");
    out += "\n" + api_ + " rc=" + ZString(rc_, "%i") + ": " + systemText_;
    for (const ZExInfo& info : where_) {
        const ZString position = info.file + "[" + ZString(info.line, "%i") + "] ";
        if (!sources) {
            // An assertion's text begins with its position.
            ZString text = info.text;
            const size_t at = text.find(position);
            // The position is dropped only when it starts the text or follows one leading
            // character, such as the line feed ZAssertFailed puts first: "\nf.cpp[12] ZASSERT( x
            // );" becomes "\nZASSERT( x );".
            if (info.line > 0 && at != ZString::npos && at <= 1) text.erase(at, position.size());
            out += "\n" + text;
        } else if (info.file.empty() && info.line <= 0) {
            out += "\n" + info.text;
        } else if (info.line > 0) {
            out += "\n" + position + info.text;
        } else {
            out += "\n" + info.file + " " + info.text;
        }
    }
    out += "\n" + ZString('*', 71);
    return out;
}

void ZAssertFailed(const char* file, int line, const char* expression, const char* remark) {
    ZString text = ZString(file) + "[" + ZString(line, "%i") + "] ZASSERT( " + expression + " );";
    if (remark && *remark) text += ZString(" // ") + remark;
    ZString debugLine = text + "\n";
    // A raw write puts the message on stderr before the throw, whether or not the exception is
    // caught later; its result is not checked.
    ssize_t ignored = ::write(STDERR_FILENO, debugLine.data(), debugLine.size());
    (void)ignored;
    throw ZInternalEx(&ZErrCode::Unexpected, "Assertion Failed", -1, "", file, line, "\n" + text);
}
