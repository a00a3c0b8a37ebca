// The earlier app's serializable classes, compiled as Assembly-CSharp.dll so that Mono records
// them under the same library name the players' save files carry.
using System;
using System.Collections.Generic;

[Serializable]
public class PlayerRecords {
    public string date;
    public string imgInit;
    public int count_correct;
    public int count_incorrect;
    public float[] timeSpent;
    public bool[] correctAnswer;
    public string[] imgUsed;

    public PlayerRecords(string date, string imgInit, int count_correct, int count_incorrect,
                         float[] timeSpent, bool[] correctAnswer, string[] imgUsed) {
        this.date = date;
        this.imgInit = imgInit;
        this.count_correct = count_correct;
        this.count_incorrect = count_incorrect;
        this.timeSpent = timeSpent;
        this.correctAnswer = correctAnswer;
        this.imgUsed = imgUsed;
    }
}

[Serializable]
public class PlayerData {
    public string name;
    public string avatarName;
    public List<PlayerRecords> list_records;

    public PlayerData(string name, string avatarName) {
        this.name = name;
        this.avatarName = avatarName;
        list_records = new List<PlayerRecords>();
    }
}
