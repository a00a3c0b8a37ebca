// Mono's BinaryFormatter side of the save-file benchmark: loads the store from the file the C++
// side wrote, rebuilds it the way the earlier app built its objects (a new string per field,
// lists grown by Add), and times serializing and deserializing it.
//   bench.exe FILE REPEATS   prints "profiles N records N serialize_ms X deserialize_ms Y bytes N"
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class Bench {
    static string Fresh(string s) { return s == null ? null : new string(s.ToCharArray()); }

    static int Main(string[] args) {
        Dictionary<int, PlayerData> loaded;
        using (var f = File.OpenRead(args[0])) loaded = (Dictionary<int, PlayerData>)new BinaryFormatter().Deserialize(f);
        int repeats = int.Parse(args[1]);
        var store = new Dictionary<int, PlayerData>();
        int records = 0;
        foreach (var pair in loaded) {
            var p = new PlayerData(Fresh(pair.Value.name), Fresh(pair.Value.avatarName));
            foreach (var r in pair.Value.list_records) {
                var used = new string[r.imgUsed.Length];
                for (int i = 0; i < used.Length; i++) used[i] = Fresh(r.imgUsed[i]);
                p.list_records.Add(new PlayerRecords(Fresh(r.date), Fresh(r.imgInit), r.count_correct, r.count_incorrect,
                                                     (float[])r.timeSpent.Clone(), (bool[])r.correctAnswer.Clone(), used));
                records++;
            }
            store[pair.Key] = p;
        }
        byte[] bytes = null;
        double write = double.MaxValue, read = double.MaxValue;
        for (int i = 0; i <= repeats; i++) {  // the first round warms the JIT up and is not counted
            var watch = Stopwatch.StartNew();
            var stream = new MemoryStream();
            new BinaryFormatter().Serialize(stream, store);
            bytes = stream.ToArray();
            double w = watch.Elapsed.TotalMilliseconds;
            watch.Restart();
            var back = (Dictionary<int, PlayerData>)new BinaryFormatter().Deserialize(new MemoryStream(bytes));
            double r = watch.Elapsed.TotalMilliseconds;
            if (back.Count != store.Count) return 1;
            if (i > 0) {
                write = Math.Min(write, w);
                read = Math.Min(read, r);
            }
        }
        Console.WriteLine("profiles " + store.Count + " records " + records + " serialize_ms " + write.ToString("F1") +
                          " deserialize_ms " + read.ToString("F1") + " bytes " + bytes.Length);
        return 0;
    }
}
