/*
 * Renders the game's clips to 16-bit mono samples and stores each one as an OGG Vorbis or WAV
 * file, chosen by the clip's name. The command validates its options, folder and manifest first,
 * then takes each recipe through rendering, writing and hashing, and prints a JSON line for it.
 * New hashes are gathered in memory and the manifest is saved only after all clips have succeeded.
 * The WAV reader expects the same fixed 44-byte header that the writer produces, so the two must
 * change together.
 */
#include "app/velmora-tool/sounds_command.hpp"

#include <openssl/evp.h>
#include <vorbis/vorbisenc.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/velmora/option_parser.hpp"
#include "client/audio/synth/clip_recipes.hpp"

namespace Velmora::App {

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kFailed = 1;
constexpr float kOggQuality = 0.4f;
constexpr int kOggSerial = 0x56454C4D;  // fixed: the same stream from run to run
// Upper limit on the samples handed to the encoder in one go, which keeps its analysis buffer
// small whatever the clip's length.
constexpr int kOggBlock = 4096;

// Shifts the bytes out lowest first, so the result doesn't depend on the machine's byte order.
// 44100 is 0xAC44 and as four bytes becomes 44 AC 00 00.
void PutLittleEndian(std::ostream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The inverse of PutLittleEndian. The caller must make sure that at + bytes lies within data. The
// cast to unsigned char matters: a byte such as 0xAC could otherwise widen as a negative number
// and set all the higher bits.
std::uint32_t GetLittleEndian(const std::string& data, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    return value;
}

// Moves finished pages from the Ogg stream to the file. Without flush, libogg hands over a page
// only once enough data has gathered; with flush, it also gives out a partly filled one. The
// result is the file stream's state, so a file that failed to open is noticed here as well.
bool WritePages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
    return static_cast<bool>(out);
}

}  // namespace

std::string SoundFiles::PcmSha256(const std::vector<std::int16_t>& pcm) {
    std::string bytes;
    bytes.reserve(pcm.size() * 2);
    for (std::int16_t sample : pcm) {
        // The unsigned copy makes the shift well defined for negative samples: -2 becomes 0xFFFE
        // and is stored as FE FF.
        auto value = static_cast<std::uint16_t>(sample);
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::string hex;
    // Two hex digits and the terminating zero. The 32 digest bytes give a string of 64 characters.
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

std::string SoundFiles::FileName(const std::string& clip) {
    // The length test asks for something in front of the suffix: menu_music becomes
    // menu_music.ogg, but a clip called just _music gets .wav.
    const bool music = clip.size() > 6 && clip.ends_with("_music");
    return clip + (music ? ".ogg" : ".wav");
}

bool SoundFiles::WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Two bytes a sample. One second, 44100 samples, gives 88200 data bytes, a RIFF size of 88236
    // and a file of 88244 bytes; the RIFF size leaves out the first 8 bytes of the file.
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);         // format chunk size
    PutLittleEndian(out, 1, 2);          // PCM
    PutLittleEndian(out, 1, 2);          // mono
    PutLittleEndian(out, kRate, 4);      // sample rate
    PutLittleEndian(out, kRate * 2, 4);  // byte rate
    PutLittleEndian(out, 2, 2);          // block align
    PutLittleEndian(out, 16, 2);         // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : pcm) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return static_cast<bool>(out);
}

std::vector<std::int16_t> SoundFiles::ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first, so the fixed offsets that follow are within the data; a file that
    // can't be opened reads as empty and stops here too. The data chunk must start at byte 36, so
    // a WAV with extra chunks before it gives an empty result.
    if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 ||
        data.compare(8, 8, "WAVEfmt ") != 0 || data.compare(36, 4, "data") != 0 ||
        GetLittleEndian(data, 22, 2) != 1 || GetLittleEndian(data, 34, 2) != 16)
        return {};
    // Trusts the stated size no further than the bytes present. If the header says 1000 but 501
    // follow, 501 is used and the halving below drops the odd byte, leaving 250 samples.
    const std::size_t bytes = std::min<std::size_t>(GetLittleEndian(data, 40, 4), data.size() - 44);
    std::vector<std::int16_t> pcm(bytes / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(GetLittleEndian(data, 44 + i * 2, 2));
    return pcm;
}

bool SoundFiles::WriteOgg(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm) {
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel, to match the mono samples. Even when this set-up fails, info has to be cleared
    // before leaving.
    if (vorbis_encode_init_vbr(&info, 1, kRate, kOggQuality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "velmora-tool sounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kOggSerial);

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    ogg_packet header, commentPacket, codebook;
    // A Vorbis stream opens with these three packets in this order: identification, comments and
    // codebooks. A decoder can't read audio without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    // Flushed so that the first audio packet begins on a new page, as the Ogg Vorbis format
    // requires.
    bool ok = WritePages(out, stream, true);

    std::size_t at = 0;
    bool ended = false;
    while (ok && !ended) {
        // 10000 samples go in as 4096, 4096 and 1808, and then count is 0. An empty clip reaches 0
        // at once.
        const std::size_t count = std::min<std::size_t>(kOggBlock, pcm.size() - at);
        if (count == 0) {
            // Writing zero samples tells the encoder that no more will come, which lets it release
            // its last blocks and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // Scales to the encoder's float range: -32768 becomes -1.0 and 32767 just under 1.0.
            for (std::size_t i = 0; i < count; ++i) buffer[0][i] = pcm[at + i] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        // One submission may yield no block or several, so the encoder is drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                // After a failed write the short circuit skips further writing, and the outer loop
                // ends once the drain is done.
                ok = ok && WritePages(out, stream, false);
                // The end-of-stream mark on a packet, not running out of samples, is what ends the
                // outer loop.
                if (packet.e_o_s) ended = true;
            }
        }
    }
    // Pushes out what is left in a last, partly filled page.
    ok = ok && WritePages(out, stream, true);
    // Reached on success and on write errors alike. The block goes before the dsp state it belongs
    // to, and info goes last because the dsp state refers to it. Packets and pages point into
    // library storage and are not freed.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ok;
}

int RunSoundsCommand(const std::vector<std::string>& arguments) {
    OptionParser parser("velmora-tool sounds",
                        "Renders the game's own sounds: the music loops as OGG Vorbis, the "
                        "effects as WAV, with the SHA-256 of each clip's samples.");
    parser.AddFlag("help", "Print this help.")
        .AddValue("out", "DIR", "Folder the files go to (made when missing).")
        .AddValue("manifest", "FILE",
                  "Also write each clip's hash into this manifest (content/audio/"
                  "audio.json).");
    if (!parser.Parse(arguments)) {
        std::cerr << "velmora-tool sounds: " << parser.Error() << "\n";
        return kBadCommandLine;
    }
    if (parser.Has("help")) {
        std::cout << parser.HelpText();
        return 0;
    }
    std::optional<std::string> out = parser.Value("out");
    if (!out || out->empty()) {
        std::cerr << "velmora-tool sounds: --out DIR is needed\n";
        return kBadCommandLine;
    }
    const std::filesystem::path folder(*out);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "velmora-tool sounds: cannot make " << folder << ": " << error.message()
                  << "\n";
        return kFailed;
    }
    nlohmann::ordered_json manifest;
    std::optional<std::string> manifestFile = parser.Value("manifest");
    if (manifestFile) {
        std::ifstream in(*manifestFile);
        // With exceptions turned off, unreadable JSON comes back as a discarded value, which fails
        // the object test below. The ordered type keeps the keys in their order when the file is
        // saved again.
        manifest = nlohmann::ordered_json::parse(in, nullptr, false);
        // Checked before anything is rendered, so a wrong file stops the run early. The first test
        // must come first, since indexing by key needs an object.
        if (!manifest.is_object() || !manifest["clips"].is_object()) {
            std::cerr << "velmora-tool sounds: " << *manifestFile << " is not a sound manifest\n";
            return kFailed;
        }
    }
    for (const ClipRecipe& recipe : ClipRecipes::All()) {
        const std::vector<std::int16_t> pcm = recipe.render();
        const std::string name = SoundFiles::FileName(recipe.name);
        const std::filesystem::path file = folder / name;
        const bool written = name.ends_with(".ogg") ? SoundFiles::WriteOgg(file, pcm)
                                                    : SoundFiles::WriteWav(file, pcm);
        if (!written) {
            std::cerr << "velmora-tool sounds: cannot write " << file << "\n";
            // Clips written earlier stay in the folder, but the manifest is left as it was because
            // it is saved after the loop.
            return kFailed;
        }
        const std::string hash = SoundFiles::PcmSha256(pcm);
        // The clips are mono, so the number of samples is also the number of frames; 44100 means
        // one second.
        nlohmann::ordered_json line{
            {"clip", recipe.name}, {"file", name}, {"frames", pcm.size()}, {"sha256", hash}};
        std::cout << line.dump() << "\n";
        // Updates only clips the manifest already lists. Others are still written and printed, but
        // get no entry.
        if (manifestFile && manifest["clips"].contains(recipe.name)) {
            manifest["clips"][recipe.name]["sha256"] = hash;
        }
    }
    if (manifestFile) {
        std::ofstream save(*manifestFile, std::ios::trunc);
        save << manifest.dump(2) << "\n";
        if (!save) {
            std::cerr << "velmora-tool sounds: cannot write " << *manifestFile << "\n";
            return kFailed;
        }
    }
    return 0;
}

}  // namespace Velmora::App
