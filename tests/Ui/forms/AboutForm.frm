object AboutForm: TAboutForm
  Left = 200
  Top = 160
  Width = 300
  Height = 150
  Caption = 'О программе'
  object AboutLBL: TLabel
    Left = 16
    Top = 16
    Width = 260
    Height = 20
    Caption = 'Пример диалога'
  end
  object CloseBTN: TButton
    Left = 180
    Top = 70
    Width = 90
    Height = 28
    Caption = 'Закрыть'
    OnClick = CloseBTNClick
  end
end
