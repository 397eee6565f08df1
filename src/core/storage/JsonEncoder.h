// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/model/Timestamp.h"
#include "core/model/Uuids.h"

// Every file that uses RapidJSON includes it through here, so that all of them agree on these.
// They let RapidJSON skip indentation and copy plain string runs 16 bytes at a time.
#if defined(__SSE4_2__)
#define RAPIDJSON_SSE42
#elif defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <QByteArray>
#include <QStringView>
#include <QUuid>

#include <rapidjson/prettywriter.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace JsonOutput {

// A RapidJSON output stream that writes straight into the QByteArray the caller gets, so the
// finished text is never copied.
class ByteArrayStream {
public:
    using Ch = char;

    explicit ByteArrayStream(std::size_t expectedSize)
    {
        m_data.resize(qsizetype(expectedSize));
        m_next = m_data.data();
        m_end = m_next + m_data.size();
    }

    void Put(char c)
    {
        reserve(1);
        *m_next++ = c;
    }
    void Flush() {}

    // Room for count more bytes; the caller writes them through next() and advance().
    void reserve(std::size_t count)
    {
        if (std::size_t(m_end - m_next) < count) {
            grow(count);
        }
    }
    void putUnsafe(char c) { *m_next++ = c; }
    char* next() { return m_next; }
    void advance(char* to) { m_next = to; }

    QByteArray take()
    {
        m_data.resize(m_next - m_data.data());
        return std::move(m_data);
    }

private:
    void grow(std::size_t count)
    {
        const qsizetype used = m_next - m_data.data();
        m_data.resize(std::max(m_data.size() * 2, used + qsizetype(count)));
        m_next = m_data.data() + used;
        m_end = m_data.data() + m_data.size();
    }

    QByteArray m_data;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

// RapidJSON's writers find these by argument-dependent lookup.
inline void PutReserve(ByteArrayStream& stream, std::size_t count)
{
    stream.reserve(count);
}
inline void PutUnsafe(ByteArrayStream& stream, char c)
{
    stream.putUnsafe(c);
}

// Writes text as a quoted JSON string in UTF-8: quotes, backslashes and control characters
// escaped, everything else as it is. A lone surrogate (not a character) becomes U+FFFD.
// Needs room for 2 + 6 * text.size() bytes.
char* writeJsonString(char* out, QStringView text);

} // namespace JsonOutput

// Pretty-printed JSON with two-space indentation, as the data files and the command line's
// --json output are written. The caller writes each object's members in the order it wants
// (ascending keys, by hand: the key sets are fixed, so sorting at run time would only cost
// time). The pretty writer lays out the indentation and separators; the texts themselves are
// written straight into the buffer after an empty raw value, which makes the writer emit just
// the prefix.
class JsonEncoder {
public:
    explicit JsonEncoder(std::size_t expectedSize = 4096)
        : m_stream(expectedSize)
        , m_writer(m_stream)
    {
        m_writer.SetIndent(' ', 2);
    }

    template <std::size_t N>
    void key(const char (&name)[N])
    {
        ascii({name, N - 1});
    }

    void string(QStringView text)
    {
        char* out = startText(2 + 6 * std::size_t(text.size()));
        m_stream.advance(JsonOutput::writeJsonString(out, text));
    }

    // An empty text is written as null: "there is none".
    void stringOrNull(QStringView text)
    {
        if (text.isEmpty()) {
            null();
        } else {
            string(text);
        }
    }

    // A text known to need no escaping.
    void ascii(std::string_view text)
    {
        char* out = startText(text.size() + 2);
        *out++ = '"';
        out = std::copy(text.begin(), text.end(), out);
        *out++ = '"';
        m_stream.advance(out);
    }

    void date(Timestamp time)
    {
        char* out = startText(Timestamps::isoLength + 2);
        *out++ = '"';
        Timestamps::writeIso(time, out);
        out += Timestamps::isoLength;
        *out++ = '"';
        m_stream.advance(out);
    }

    void uuid(const QUuid& id)
    {
        char* out = startText(Uuids::textLength + 2);
        *out++ = '"';
        Uuids::writeText(id, out);
        out += Uuids::textLength;
        *out++ = '"';
        m_stream.advance(out);
    }

    void integer(qint64 value) { m_writer.Int64(value); }
    void unsignedInteger(quint64 value) { m_writer.Uint64(value); }
    void boolean(bool value) { m_writer.Bool(value); }
    void null() { m_writer.Null(); }
    void startObject() { m_writer.StartObject(); }
    void endObject() { m_writer.EndObject(); }
    void startArray() { m_writer.StartArray(); }
    void endArray() { m_writer.EndArray(); }

    // The text, ending with a line break.
    QByteArray finish()
    {
        m_stream.Put('\n');
        return m_stream.take();
    }

private:
    char* startText(std::size_t room)
    {
        m_writer.RawValue("", 0, rapidjson::kStringType);
        m_stream.reserve(room);
        return m_stream.next();
    }

    JsonOutput::ByteArrayStream m_stream;
    rapidjson::PrettyWriter<JsonOutput::ByteArrayStream> m_writer;
};
