// The save file's peer on a real .NET runtime: the seven serialisable types of the save graph,
// written and read with BinaryFormatter. The tests compile it with mcs into "Spellrail.exe", so its
// assembly name is the library name our writer records and the runtime resolves our files without
// any binder.
//
//   mono Spellrail.exe write DIR     writes every fixture as DIR/<name>.dat plus DIR/<name>.txt
//                                    (the dump of the object that was serialised)
//   mono Spellrail.exe dump FILE     deserialises FILE and prints its dump (exit 1 on failure)
//   mono Spellrail.exe bench FILE N  deserialises FILE N times and prints microseconds per load
//
// The dump has one line per field, in declaration order; nested values as Outer.Member, list
// entries as List[i].Member, sets as one line in enumeration order. Strings are quoted, with every
// UTF-16 unit outside printable ASCII as \uXXXX, so the C++ side can produce the same text.

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Data.RateUs {
[Serializable]
public struct RateUsData {
    public bool RateUsDeniedCompletely;
    public bool RateUsFirstCancel;
    public bool RateUsSecondCancel;
    public int RateUsLevels;
    public int RateUsSessionsPlayed;
    public long LastCancelTime;
}
}

namespace Data.Features {
[Serializable]
public struct FeatureData {
    public int Index;
    public int Progress;
}
}

namespace Data.Levels {
[Serializable]
public struct LevelTrackData {
    public int Index;
    public int PassesCount;
}
}

namespace Data.Skins {
[Serializable]
public struct SkinData {
    public string Id;
    public bool Unlocked;
    public int AdsWatched;
}
[Serializable]
public struct SkinSelectionData {
    public string EntityId;
    public string SkinId;
}
[Serializable]
public struct SkinShopData {
    public string EntityId;
    public int RandomUnlockPrice;
}
}

namespace Profile {
using Data.Features;
using Data.Levels;
using Data.RateUs;
using Data.Skins;

[Serializable]
public class PlayerData {
    public int Version;
    public int VisualLevelIndex;
    public int ActualLevelIndex;
    public int MaxActualLevelIndex;
    public int VisualLocationIndex;
    public int ActualLocationIndex;
    public int LocationLevelIndex;
    public long SoftCurrency;
    public int PlaceInLeaderboard;
    public int Killings;
    public bool VibroDisabled;
    public bool SoundDisabled;
    public RateUsData RateUsData;
    public int TotalSessionsPlayed;
    public HashSet<string> UnlockedHandsIds;
    public string SelectedRightHandId;
    public string SelectedLeftHandId;
    public FeatureData UnlockingFeatureData;
    public List<LevelTrackData> LevelTrackDatas;
    public bool KnifeTutorialPassed;
    public List<SkinData> SkinDatas;
    public List<SkinSelectionData> SkinSelectionDatas;
    public List<SkinShopData> SkinShopDatas;
    public HashSet<string> NewHandsIds;
    public bool LabTutorialPassed;
    public bool FreeCombinationUsed;
    public HashSet<string> UnlockedSpells = new HashSet<string>();
    public HashSet<string> SpellTutorialPassed = new HashSet<string>();
    public int RealLevelIndex;
    public int RealLocationIndex;
}
}

namespace SavePeer {
using Data.Features;
using Data.Levels;
using Data.RateUs;
using Data.Skins;
using Profile;

static class Dump {
    public static string Str(string s) {
        if (s == null) return "null";
        var b = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"') b.Append("\\\"");
            else if (c == '\\') b.Append("\\\\");
            else if (c < 0x20 || c > 0x7E) b.AppendFormat("\\u{0:x4}", (int)c);
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }
    static string B(bool v) { return v ? "true" : "false"; }
    static string Set(HashSet<string> set) {
        if (set == null) return "null";
        var parts = new List<string>();
        foreach (var s in set) parts.Add(Str(s));
        return "[" + string.Join(",", parts) + "]";
    }
    static void List<T>(StringBuilder o, string name, List<T> list, Action<StringBuilder, string, T> entry) {
        if (list == null) {
            o.Append(name).Append("=null\n");
            return;
        }
        o.Append(name).Append(".Count=").Append(list.Count).Append('\n');
        for (int i = 0; i < list.Count; ++i) entry(o, name + "[" + i + "].", list[i]);
    }
    static void L(StringBuilder o, string name, object value) { o.Append(name).Append('=').Append(value).Append('\n'); }

    public static string Of(PlayerData d) {
        var o = new StringBuilder();
        L(o, "Version", d.Version);
        L(o, "VisualLevelIndex", d.VisualLevelIndex);
        L(o, "ActualLevelIndex", d.ActualLevelIndex);
        L(o, "MaxActualLevelIndex", d.MaxActualLevelIndex);
        L(o, "VisualLocationIndex", d.VisualLocationIndex);
        L(o, "ActualLocationIndex", d.ActualLocationIndex);
        L(o, "LocationLevelIndex", d.LocationLevelIndex);
        L(o, "SoftCurrency", d.SoftCurrency);
        L(o, "PlaceInLeaderboard", d.PlaceInLeaderboard);
        L(o, "Killings", d.Killings);
        L(o, "VibroDisabled", B(d.VibroDisabled));
        L(o, "SoundDisabled", B(d.SoundDisabled));
        L(o, "RateUsData.RateUsDeniedCompletely", B(d.RateUsData.RateUsDeniedCompletely));
        L(o, "RateUsData.RateUsFirstCancel", B(d.RateUsData.RateUsFirstCancel));
        L(o, "RateUsData.RateUsSecondCancel", B(d.RateUsData.RateUsSecondCancel));
        L(o, "RateUsData.RateUsLevels", d.RateUsData.RateUsLevels);
        L(o, "RateUsData.RateUsSessionsPlayed", d.RateUsData.RateUsSessionsPlayed);
        L(o, "RateUsData.LastCancelTime", d.RateUsData.LastCancelTime);
        L(o, "TotalSessionsPlayed", d.TotalSessionsPlayed);
        L(o, "UnlockedHandsIds", Set(d.UnlockedHandsIds));
        L(o, "SelectedRightHandId", Str(d.SelectedRightHandId));
        L(o, "SelectedLeftHandId", Str(d.SelectedLeftHandId));
        L(o, "UnlockingFeatureData.Index", d.UnlockingFeatureData.Index);
        L(o, "UnlockingFeatureData.Progress", d.UnlockingFeatureData.Progress);
        List(o, "LevelTrackDatas", d.LevelTrackDatas, (s, p, e) => {
            L(s, p + "Index", e.Index);
            L(s, p + "PassesCount", e.PassesCount);
        });
        L(o, "KnifeTutorialPassed", B(d.KnifeTutorialPassed));
        List(o, "SkinDatas", d.SkinDatas, (s, p, e) => {
            L(s, p + "Id", Str(e.Id));
            L(s, p + "Unlocked", B(e.Unlocked));
            L(s, p + "AdsWatched", e.AdsWatched);
        });
        List(o, "SkinSelectionDatas", d.SkinSelectionDatas, (s, p, e) => {
            L(s, p + "EntityId", Str(e.EntityId));
            L(s, p + "SkinId", Str(e.SkinId));
        });
        List(o, "SkinShopDatas", d.SkinShopDatas, (s, p, e) => {
            L(s, p + "EntityId", Str(e.EntityId));
            L(s, p + "RandomUnlockPrice", e.RandomUnlockPrice);
        });
        L(o, "NewHandsIds", Set(d.NewHandsIds));
        L(o, "LabTutorialPassed", B(d.LabTutorialPassed));
        L(o, "FreeCombinationUsed", B(d.FreeCombinationUsed));
        L(o, "UnlockedSpells", Set(d.UnlockedSpells));
        L(o, "SpellTutorialPassed", Set(d.SpellTutorialPassed));
        L(o, "RealLevelIndex", d.RealLevelIndex);
        L(o, "RealLocationIndex", d.RealLocationIndex);
        return o.ToString();
    }
}

static class Fixtures {
    static HashSet<string> Set(params string[] items) { return new HashSet<string>(items); }

    // Every field set, every collection with `n` entries; strings shared between fields as the game
    // shares them (a selected hand is also an unlocked one).
    public static PlayerData Full(int n) {
        var d = new PlayerData();
        d.Version = 1;
        d.VisualLevelIndex = 41;
        d.ActualLevelIndex = 12;
        d.MaxActualLevelIndex = 13;
        d.VisualLocationIndex = 3;
        d.ActualLocationIndex = 2;
        d.LocationLevelIndex = 5;
        d.SoftCurrency = 98765;
        d.PlaceInLeaderboard = 17;
        d.Killings = 1234;
        d.VibroDisabled = true;
        d.SoundDisabled = false;
        d.RateUsData = new RateUsData { RateUsDeniedCompletely = false, RateUsFirstCancel = true,
                                        RateUsSecondCancel = false, RateUsLevels = 4, RateUsSessionsPlayed = 9,
                                        LastCancelTime = 1700000000 };
        d.TotalSessionsPlayed = 77;
        d.UnlockedHandsIds = new HashSet<string>();
        d.NewHandsIds = new HashSet<string>();
        d.UnlockedSpells = new HashSet<string>();
        d.SpellTutorialPassed = new HashSet<string>();
        d.LevelTrackDatas = new List<LevelTrackData>();
        d.SkinDatas = new List<SkinData>();
        d.SkinSelectionDatas = new List<SkinSelectionData>();
        d.SkinShopDatas = new List<SkinShopData>();
        for (int i = 0; i < n; ++i) {
            string hand = "Hand" + i;
            d.UnlockedHandsIds.Add(hand);
            d.NewHandsIds.Add("NewHand" + i);
            d.UnlockedSpells.Add("Spell" + i);
            d.SpellTutorialPassed.Add("Gesture" + i);
            d.LevelTrackDatas.Add(new LevelTrackData { Index = i, PassesCount = i * 3 });
            d.SkinDatas.Add(new SkinData { Id = "skin_" + i, Unlocked = i % 2 == 0, AdsWatched = i });
            d.SkinSelectionDatas.Add(new SkinSelectionData { EntityId = hand, SkinId = "skin_" + i });
            d.SkinShopDatas.Add(new SkinShopData { EntityId = hand, RandomUnlockPrice = 500 + 250 * i });
        }
        d.SelectedRightHandId = n > 0 ? "Hand0" : "KnifeHand";
        d.SelectedLeftHandId = n > 1 ? "Hand1" : "EarthHand";
        d.UnlockingFeatureData = new FeatureData { Index = 3, Progress = 60 };
        d.KnifeTutorialPassed = true;
        d.LabTutorialPassed = true;
        d.FreeCombinationUsed = false;
        d.RealLevelIndex = 6;
        d.RealLocationIndex = 2;
        return d;
    }

    public static PlayerData Absent() {
        var d = new PlayerData();
        d.UnlockedSpells = null;
        d.SpellTutorialPassed = null;
        return d;
    }

    public static PlayerData Empty() {
        var d = Full(0);
        d.SelectedRightHandId = null;
        d.SelectedLeftHandId = "";
        return d;
    }

    public static PlayerData Extreme() {
        var d = Full(5);  // five entries: one past the lists' first capacity of four
        d.Version = 7;
        d.VisualLevelIndex = int.MaxValue;
        d.ActualLevelIndex = int.MinValue;
        d.MaxActualLevelIndex = -1;
        d.VisualLocationIndex = -7;
        d.ActualLocationIndex = int.MaxValue;
        d.LocationLevelIndex = int.MinValue;
        d.SoftCurrency = long.MaxValue;
        d.PlaceInLeaderboard = -3;
        d.Killings = int.MaxValue;
        d.VibroDisabled = true;
        d.SoundDisabled = true;
        d.RateUsData = new RateUsData { RateUsDeniedCompletely = true, RateUsFirstCancel = true,
                                        RateUsSecondCancel = true, RateUsLevels = int.MinValue,
                                        RateUsSessionsPlayed = int.MaxValue, LastCancelTime = long.MinValue };
        d.TotalSessionsPlayed = int.MinValue;
        d.UnlockingFeatureData = new FeatureData { Index = -1, Progress = 250 };
        d.SelectedRightHandId = "Mão direita \u00e9\u4e2d\u6587 \ud83d\ude00 \"quoted\" back\\slash\ttab\nline";
        d.SelectedLeftHandId = new string('x', 300) + new string('\u00e9', 9000);  // 2- and 3-byte lengths
        d.UnlockedHandsIds.Add(d.SelectedRightHandId);
        d.UnlockedHandsIds.Add("");
        for (int i = 0; i < 200; ++i) d.UnlockedSpells.Add("s" + i);
        d.SkinDatas.Add(new SkinData { Id = null, Unlocked = true, AdsWatched = int.MinValue });
        d.SkinSelectionDatas.Add(new SkinSelectionData { EntityId = "", SkinId = null });
        d.SkinShopDatas.Add(new SkinShopData { EntityId = null, RandomUnlockPrice = int.MaxValue });
        d.RealLevelIndex = -100;
        d.RealLocationIndex = int.MaxValue;
        return d;
    }

    public static Dictionary<string, object> All() {
        var all = new Dictionary<string, object>();
        all["new"] = new PlayerData();
        all["full"] = Full(3);
        all["full20"] = Full(20);
        all["absent"] = Absent();
        all["empty"] = Empty();
        all["extreme"] = Extreme();
        return all;
    }
}

static class Program {
    static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "write") return Write(args[1]);
            if (args.Length == 2 && args[0] == "dump") return DumpFile(args[1]);
            if (args.Length == 3 && args[0] == "bench") return Bench(args[1], int.Parse(args[2]));
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: write DIR | dump FILE | bench FILE N");
        return 2;
    }

    static void Serialize(string path, object graph) {
        using (var stream = new FileStream(path, FileMode.Create)) new BinaryFormatter().Serialize(stream, graph);
    }

    static int Write(string dir) {
        Directory.CreateDirectory(dir);
        foreach (var entry in Fixtures.All()) {
            Serialize(Path.Combine(dir, entry.Key + ".dat"), entry.Value);
            File.WriteAllText(Path.Combine(dir, entry.Key + ".txt"), Dump.Of((PlayerData)entry.Value));
        }
        // Not a save at all: a stream whose root is another type.
        Serialize(Path.Combine(dir, "other-root.dat"), new List<int> { 1, 2, 3 });
        return 0;
    }

    static PlayerData Load(string path) {
        using (var stream = new FileStream(path, FileMode.Open, FileAccess.Read)) {
            object graph = new BinaryFormatter().Deserialize(stream);
            var data = graph as PlayerData;
            if (data == null) throw new InvalidCastException("the root is " + graph.GetType().FullName);
            return data;
        }
    }

    static int DumpFile(string path) {
        Console.Out.Write(Dump.Of(Load(path)));
        return 0;
    }

    static int Bench(string path, int n) {
        byte[] bytes = File.ReadAllBytes(path);
        var formatter = new BinaryFormatter();
        for (int i = 0; i < Math.Min(n, 200); ++i) formatter.Deserialize(new MemoryStream(bytes));  // warm up the JIT
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i) formatter.Deserialize(new MemoryStream(bytes));
        watch.Stop();
        Console.Out.WriteLine((watch.Elapsed.TotalMilliseconds * 1000.0 / n).ToString("F2"));
        return 0;
    }
}
}
