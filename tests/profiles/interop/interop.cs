// Mono's BinaryFormatter on the test's side: writes stores of named scenarios, and prints any
// save file it can deserialize in the canonical text the C++ tests print too.
//   interop.exe write SCENARIO OUT   a store serialized by BinaryFormatter
//   interop.exe dump FILE            the deserialized store, canonical text (exit 3: not a store)
//   interop.exe reserialize IN OUT   deserialize IN, serialize the result to OUT
//   interop.exe compare              for each pair of lines on standard input, the sign of
//                                    String.Compare(first, second, OrdinalIgnoreCase)
//   interop.exe upper-table          every UTF-16 unit that Char.ToUpperInvariant changes, as
//                                    the table of culture/invariant_upper_case_table.inc
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Interop {
    static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "write") {
                object store = Scenario(args[1]);
                using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, store);
                return 0;
            }
            if (args.Length == 2 && args[0] == "dump") {
                object o = Load(args[1]);
                var store = o as Dictionary<int, PlayerData>;
                if (store == null) {
                    Console.Error.WriteLine("not a store: " + (o == null ? "null" : o.GetType().FullName));
                    return 3;
                }
                var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                stdout.Write(Canonical(store));
                stdout.Flush();
                return 0;
            }
            if (args.Length == 3 && args[0] == "reserialize") {
                object o = Load(args[1]);
                using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, o);
                return 0;
            }
            if (args.Length == 1 && args[0] == "compare") {
                var input = new StreamReader(Console.OpenStandardInput(), new UTF8Encoding(false));
                string a;
                while ((a = input.ReadLine()) != null) {
                    string b = input.ReadLine() ?? "";
                    Console.WriteLine(Math.Sign(String.Compare(Unescape(a), Unescape(b), StringComparison.OrdinalIgnoreCase)));
                }
                return 0;
            }
            if (args.Length == 1 && args[0] == "upper-table") {
                for (int c = 0; c <= 0xFFFF; c++) {
                    char u = char.ToUpperInvariant((char)c);
                    if (u != c) Console.WriteLine("    {0x" + c.ToString("X4") + ", 0x" + ((int)u).ToString("X4") + "},");
                }
                return 0;
            }
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().FullName + ": " + e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: interop.exe write SCENARIO OUT | dump FILE | reserialize IN OUT");
        return 2;
    }

    static object Load(string path) {
        using (var f = File.OpenRead(path)) return new BinaryFormatter().Deserialize(f);
    }

    static PlayerRecords Record(int seed, int rounds) {
        var spent = new float[rounds];
        var answers = new bool[rounds];
        var faces = new string[rounds];
        int correct = 0;
        for (int i = 0; i < rounds; i++) {
            spent[i] = 0.1f + (seed * 31 + i * 7) % 400 / 100.0f + i / 3.0f;
            answers[i] = (seed + i) % 3 != 0;
            if (answers[i]) correct++;
            faces[i] = "face_" + ((seed + i) % 12 + 1).ToString("00");
        }
        var date = new DateTime(2024, 1, 1, 8, 0, 0).AddMinutes(seed * 97);
        return new PlayerRecords(date.ToString("MM/dd/yyyy HH:mm:ss"), faces[rounds - 1], correct,
                                 rounds - correct, spent, answers, faces);
    }

    static object Scenario(string name) {
        var d = new Dictionary<int, PlayerData>();
        switch (name) {
        case "empty":
            return d;
        case "no_records": {
            d[1] = new PlayerData("Ann", "cat");
            d[2] = new PlayerData("Ben", null);
            d[3] = new PlayerData(null, "dog");
            d[3].list_records = null;
            d[4] = new PlayerData("", "");
            return d;
        }
        case "many_records": {
            var p = new PlayerData("Many", "owl");
            for (int i = 0; i < 600; i++) p.list_records.Add(Record(i, 20));
            p.list_records[3].timeSpent[0] = float.NaN;
            p.list_records[3].timeSpent[1] = float.PositiveInfinity;
            p.list_records[3].timeSpent[2] = float.NegativeInfinity;
            p.list_records[3].timeSpent[3] = -0.0f;
            p.list_records[3].timeSpent[4] = float.Epsilon;
            p.list_records[3].timeSpent[5] = float.MaxValue;
            p.list_records[3].timeSpent[6] = 7.038531e-26f;
            p.list_records[4].timeSpent = null;
            p.list_records[4].correctAnswer = null;
            p.list_records[4].imgUsed = null;
            p.list_records[5].date = null;
            p.list_records[5].imgInit = null;
            p.list_records[6].imgUsed[2] = "";
            p.list_records[6].imgUsed[3] = null;
            for (int i = 0; i < 20; i++) p.list_records[7].imgUsed[i] = null;
            d[1] = p;
            d[2] = new PlayerData("Few", "fox");
            d[2].list_records.Add(Record(1000, 5));
            return d;
        }
        case "unicode": {
            d[1] = new PlayerData("สมชาย ใจดี", "แมว");
            d[2] = new PlayerData("Zoë \U0001F600 \U0001F469\u200D\U0001F467", "\U0001F431");
            d[3] = new PlayerData("quote \" backslash \\ tab \t newline \n", "a\u0001b");
            d[1].list_records.Add(new PlayerRecords("01/02/2024 03:04:05", "หน้า", 1, 0,
                new float[] { 1.5f }, new bool[] { true }, new string[] { "หน้า_๑" }));
            return d;
        }
        case "capacity": {
            var roomy = new PlayerData("Roomy", "cat");
            roomy.list_records = new List<PlayerRecords>(64);
            for (int i = 0; i < 3; i++) roomy.list_records.Add(Record(i, 4));
            var shrunk = new PlayerData("Shrunk", "dog");
            for (int i = 0; i < 10; i++) shrunk.list_records.Add(Record(i, 4));
            shrunk.list_records.RemoveRange(2, 8);
            var cleared = new PlayerData("Cleared", "owl");
            for (int i = 0; i < 5; i++) cleared.list_records.Add(Record(i, 4));
            cleared.list_records.Clear();
            d[1] = roomy;
            d[2] = shrunk;
            d[3] = cleared;
            return d;
        }
        case "order": {
            // The dictionary reuses the slot of a removed entry: its sequence is 5, 7, 9, 1.
            foreach (int id in new int[] { 5, 2, 9, 1 }) d[id] = new PlayerData("p" + id, "a" + id);
            d.Remove(2);
            d[7] = new PlayerData("p7", "a7");
            d[2147483647] = new PlayerData("max", "a");
            d[-3] = new PlayerData("negative", "a");
            return d;
        }
        case "shared": {
            var r = Record(1, 3);
            var p = new PlayerData("Shared", "cat");
            p.list_records.Add(r);
            p.list_records.Add(r);
            d[1] = p;
            d[2] = new PlayerData("Shared", "cat");
            return d;
        }
        case "foreign_list":
            return new List<PlayerData> { new PlayerData("a", "b") };
        case "foreign_map":
            return new Dictionary<string, PlayerData> { { "1", new PlayerData("a", "b") } };
        case "foreign_hashtable":
            return new Hashtable { { 1, new PlayerData("a", "b") } };
        }
        throw new ArgumentException("unknown scenario " + name);
    }

    // The store as lines: "P id name avatarName count" and "R date imgInit correct incorrect
    // [float bits] [0/1] [texts]", texts quoted with \" \\ and \uXXXX for control characters.
    static string Canonical(Dictionary<int, PlayerData> store) {
        var sb = new StringBuilder();
        foreach (var pair in store) {
            var p = pair.Value;
            sb.Append("P ").Append(pair.Key).Append(' ').Append(Text(p.name)).Append(' ').Append(Text(p.avatarName))
              .Append(' ').Append(p.list_records == null ? "null" : p.list_records.Count.ToString()).Append('\n');
            if (p.list_records == null) continue;
            foreach (var r in p.list_records) {
                sb.Append("R ").Append(Text(r.date)).Append(' ').Append(Text(r.imgInit)).Append(' ')
                  .Append(r.count_correct).Append(' ').Append(r.count_incorrect).Append(' ');
                if (r.timeSpent == null) sb.Append("null");
                else {
                    sb.Append('[');
                    for (int i = 0; i < r.timeSpent.Length; i++) {
                        if (i > 0) sb.Append(',');
                        sb.Append(BitConverter.ToUInt32(BitConverter.GetBytes(r.timeSpent[i]), 0));
                    }
                    sb.Append(']');
                }
                sb.Append(' ');
                if (r.correctAnswer == null) sb.Append("null");
                else {
                    sb.Append('[');
                    for (int i = 0; i < r.correctAnswer.Length; i++) sb.Append(r.correctAnswer[i] ? '1' : '0');
                    sb.Append(']');
                }
                sb.Append(' ');
                if (r.imgUsed == null) sb.Append("null");
                else {
                    sb.Append('[');
                    for (int i = 0; i < r.imgUsed.Length; i++) {
                        if (i > 0) sb.Append(',');
                        sb.Append(Text(r.imgUsed[i]));
                    }
                    sb.Append(']');
                }
                sb.Append('\n');
            }
        }
        return sb.ToString();
    }

    // "\uXXXX" to the UTF-16 unit, so that lone surrogates can be given on a line.
    static string Unescape(string s) {
        var sb = new StringBuilder();
        for (int i = 0; i < s.Length; i++) {
            if (s[i] == '\\' && i + 5 < s.Length && s[i + 1] == 'u') {
                sb.Append((char)Convert.ToInt32(s.Substring(i + 2, 4), 16));
                i += 5;
            } else {
                sb.Append(s[i]);
            }
        }
        return sb.ToString();
    }

    static string Text(string s) {
        if (s == null) return "null";
        var sb = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"' || c == '\\') sb.Append('\\').Append(c);
            else if (c < 0x20) sb.Append("\\u").Append(((int)c).ToString("x4"));
            else sb.Append(c);
        }
        return sb.Append('"').ToString();
    }
}
