// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/storage/JsonEncoder.h"

#include "core/text/HexDigits.h"

#include <QChar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Paths and names are mostly plain ASCII: eight characters are looked at and copied at once
// when each stands for itself (printable ASCII but the quote and the backslash).
constexpr qsizetype plainRun = 8;

bool copyPlainRun(const char16_t* p, char* out)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Compared as signed: units from 0x8000 on read as negative, so below 0x20 as well.
    const __m128i control = _mm_cmplt_epi16(units, _mm_set1_epi16(0x20));
    const __m128i beyondAscii = _mm_cmpgt_epi16(units, _mm_set1_epi16(0x7f));
    const __m128i quote = _mm_cmpeq_epi16(units, _mm_set1_epi16('"'));
    const __m128i backslash = _mm_cmpeq_epi16(units, _mm_set1_epi16('\\'));
    const __m128i special =
        _mm_or_si128(_mm_or_si128(control, beyondAscii), _mm_or_si128(quote, backslash));
    if (_mm_movemask_epi8(special) != 0) {
        return false;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    return true;
}
#else
constexpr qsizetype plainRun = 0;

bool copyPlainRun(const char16_t*, char*)
{
    return false;
}
#endif

} // namespace

namespace JsonOutput {

char* writeJsonString(char* out, QStringView text)
{
    *out++ = '"';
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        if (plainRun > 0 && end - p >= plainRun && copyPlainRun(p, out)) {
            out += plainRun;
            p += plainRun;
            continue;
        }
        const char32_t c = *p++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *out++ = char(c);
                continue;
            }
            *out++ = '\\';
            switch (c) {
            case '"':
                *out++ = '"';
                break;
            case '\\':
                *out++ = '\\';
                break;
            case '\b':
                *out++ = 'b';
                break;
            case '\f':
                *out++ = 'f';
                break;
            case '\n':
                *out++ = 'n';
                break;
            case '\r':
                *out++ = 'r';
                break;
            case '\t':
                *out++ = 't';
                break;
            default:
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = HexDigits::upper(c >> 4);
                *out++ = HexDigits::upper(c);
            }
        } else if (c < 0x800) {
            *out++ = char(0xc0 | c >> 6);
            *out++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            const char32_t u = QChar::surrogateToUcs4(char16_t(c), *p++);
            *out++ = char(0xf0 | u >> 18);
            *out++ = char(0x80 | (u >> 12 & 0x3f));
            *out++ = char(0x80 | (u >> 6 & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        } else {
            const char32_t u = QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : c;
            *out++ = char(0xe0 | u >> 12);
            *out++ = char(0x80 | (u >> 6 & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        }
    }
    *out++ = '"';
    return out;
}

} // namespace JsonOutput
